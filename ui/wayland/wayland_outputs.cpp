/*
 * Keeps one bound wl_output for each advertised output of version 2 or more, with the scale the
 * compositor last completed for it. A scale event only fills pending, and done commits it, so a
 * half-sent update is never read.
 */
#include "ui/wayland/wayland_outputs.h"

#include <algorithm>

namespace veskaro::wayland {

const wl_output_listener Outputs::kListener = {
    .geometry = [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {},
    .mode = [](void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t,
               std::int32_t) {},
    .done =
        [](void* data, wl_output*) {
          auto* output = static_cast<Output*>(data);
          output->scale = output->pending;
        },
    .scale =
        [](void* data, wl_output*, std::int32_t factor) {
          static_cast<Output*>(data)->pending = UsableScale(factor);
        },
    .name = [](void*, wl_output*, const char*) {},
    .description = [](void*, wl_output*, const char*) {},
};

void Outputs::Add(wl_registry* registry, std::uint32_t name, std::uint32_t version) {
  // Version 2 brings the scale; an output without it is at scale 1.
  if (version < 2) return;
  // On the heap so that its address, given to the listener as data, stays fixed as outputs_ grows.
  auto output = std::make_unique<Output>();
  output->name = name;
  output->proxy.reset(
      static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2)));
  wl_output_add_listener(output->proxy.get(), &kListener, output.get());
  outputs_.push_back(std::move(output));
}

void Outputs::Remove(std::uint32_t name) {
  // Matched by the registry's name; an unknown name removes nothing.
  std::erase_if(outputs_, [name](const auto& o) { return o->name == name; });
}

int Outputs::ScaleOf(const wl_output* output) const noexcept {
  for (const auto& o : outputs_) {
    if (o->proxy.get() == output) return o->scale;
  }
  return 1;
}

int Outputs::LargestScale() const noexcept {
  // Starts at 1, so the answer is never below 1.
  int scale = 1;
  for (const auto& o : outputs_) scale = std::max(scale, o->scale);
  return scale;
}

}  // namespace veskaro::wayland
