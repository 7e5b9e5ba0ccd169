// The Wayland backend is a module of its own, so that the program loads
// libwayland, xkbcommon and cairo only when the backend is chosen.
#include "ui/wayland/wayland_module.h"

extern "C" __attribute__((visibility("default"))) void veskaro_wayland_start(
    veskaro::PlatformStart* start, const veskaro::WaylandSwitches* switches) {
  *start = veskaro::wayland::StartPlatform(*switches);
}
