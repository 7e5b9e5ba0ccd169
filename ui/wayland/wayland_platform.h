#pragma once

#include <string>

#include "ui/platform.h"

namespace veskaro {

// The Wayland backend, loaded from its module, on the compositor that
// WAYLAND_DISPLAY names; when the module cannot be loaded, no compositor
// answers, or it lacks what the program needs, why.
PlatformStart CreateWaylandPlatform();

// Whether a compositor's socket is there, without loading the module; if
// not, `absence` may say where WAYLAND_DISPLAY had it looked.
bool WaylandCompositorPresent(std::string& absence);

}  // namespace veskaro
