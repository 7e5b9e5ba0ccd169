#pragma once

#include "ui/platform.h"
#include "ui/wayland/wayland_platform.h"

namespace veskaro::wayland {

// The backend on the compositor that WAYLAND_DISPLAY names, inside the
// module; when none answers, or it lacks what the program needs, why.
PlatformStart StartPlatform(const WaylandSwitches& switches);

// The module's one entry, as the loader finds it: the backend's start.
inline constexpr char kModuleEntry[] = "veskaro_wayland_start";
using ModuleEntry = void (*)(PlatformStart* start, const WaylandSwitches* switches);

}  // namespace veskaro::wayland
