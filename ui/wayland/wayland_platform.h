#pragma once

#include "ui/platform.h"

namespace veskaro {

// The Wayland backend on the compositor that WAYLAND_DISPLAY names; when
// none answers, or it lacks what the program needs, why.
PlatformStart CreateWaylandPlatform();

}  // namespace veskaro
