/*
 * Picks the windowing platform from the backends built in. ChoosePlatform tries factories in order
 * and returns the first that starts, or every failure text joined. ChooseNamedPlatform honours a
 * forced name first, then tries only backends whose presence check passes, and falls back to
 * trying all of them when none is present.
 */
#include "app/platform_choice.h"

#include <utility>
#include <vector>

namespace veskaro {

PlatformStart ChoosePlatform(std::span<const PlatformFactory> backends) {
  std::string reasons;
  for (const PlatformFactory start : backends) {
    PlatformStart started = start();
    if (started.platform) return started;
    reasons += started.failure;
  }
  // An empty list has no failure text of its own, so a fixed line takes its place.
  if (backends.empty()) reasons = "veskaro: built without a window system\n";
  return {nullptr, std::move(reasons)};
}

PlatformStart ChooseNamedPlatform(std::span<const NamedBackend> backends,
                                  const char* forced) {
  // An unset variable is treated like an empty one: nothing is forced.
  const std::string_view name = forced != nullptr ? forced : "";
  std::string names;
  for (const NamedBackend& b : backends) {
    // A one-element span over the factory pointer, so the forced backend's own failure comes back
    // unchanged.
    if (!name.empty() && b.name == name) return ChoosePlatform({&b.start, 1});
    // A separator goes before every name but the first, giving for example "wayland, x11".
    names += names.empty() ? "" : ", ";
    names += b.name;
  }
  if (!name.empty()) {
    return {nullptr, "veskaro: VESKARO_BACKEND=\"" + std::string(name) +
                         "\" names no backend built in (" + names + ")\n"};
  }
  std::string reasons;
  bool tried = false;
  for (const NamedBackend& b : backends) {
    std::string absence;
    // A null check counts as present; an absent backend's line keeps its place among the reasons.
    if (b.present != nullptr && !b.present(absence)) {
      reasons += absence;
      continue;
    }
    tried = true;
    PlatformStart started = ChoosePlatform({&b.start, 1});
    if (started.platform) return started;
    reasons += started.failure;
  }
  if (tried) return {nullptr, std::move(reasons)};
  // No server present (a build without X11, which is always tried): each
  // one tried says why it cannot start, rather than nothing being tried.
  std::vector<PlatformFactory> all;
  // With only Wayland built and no compositor, its absence line is dropped and its own start
  // failure is given instead.
  for (const NamedBackend& b : backends) all.push_back(b.start);
  return ChoosePlatform(all);
}

}  // namespace veskaro
