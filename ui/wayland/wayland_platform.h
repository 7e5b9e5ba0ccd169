#pragma once

#include <string>

#include "ui/platform.h"

namespace veskaro {

// What the test build may switch in the backend; the ordinary program
// switches nothing.
struct WaylandSwitches {
  // Its own frame even where the compositor would draw one.
  bool ownFrame = false;
};

// The Wayland backend, loaded from its module, on the compositor that
// WAYLAND_DISPLAY names; when the module cannot be loaded, no compositor
// answers, or it lacks what the program needs, why.
PlatformStart CreateWaylandPlatform(const WaylandSwitches& switches);

// Whether a compositor's socket is there, without loading the module; if
// not, `absence` may say where WAYLAND_DISPLAY had it looked.
bool WaylandCompositorPresent(std::string& absence);

}  // namespace veskaro
