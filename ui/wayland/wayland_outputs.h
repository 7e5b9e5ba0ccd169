#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/wayland/wayland_compositor_values.h"
#include "ui/wayland/wayland_handles.h"

namespace veskaro::wayland {

// The compositor's outputs and the integer scale of each, as they come
// and go.
class Outputs {
 public:
  void Add(wl_registry* registry, std::uint32_t name, std::uint32_t version);
  void Remove(std::uint32_t name);
  // 1 for an output it does not know.
  int ScaleOf(const wl_output* output) const noexcept;
  // The largest scale of them all; 1 without any.
  int LargestScale() const noexcept;

 private:
  struct Output {
    std::uint32_t name;
    Owned<wl_output> proxy;
    int scale = 1, pending = 1;  // pending until the output's done
  };
  static const wl_output_listener kListener;

  std::vector<std::unique_ptr<Output>> outputs_;
};

}  // namespace veskaro::wayland
