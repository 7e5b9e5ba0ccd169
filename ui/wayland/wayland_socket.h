#pragma once

#include <functional>
#include <optional>
#include <string>

namespace veskaro::wayland {

// Reads one environment variable; null when it is unset.
using EnvironmentLookup = std::function<const char*(const char*)>;

// Where libwayland-client would connect, read from the environment as it
// reads it: "" for an inherited WAYLAND_SOCKET, else WAYLAND_DISPLAY (or
// "wayland-0") when absolute or inside XDG_RUNTIME_DIR. None when it would
// find no place at all, as with WAYLAND_DISPLAY set but empty.
std::optional<std::string> CompositorSocket(const EnvironmentLookup& lookup);

// Whether a compositor is there to ask: the inherited socket, or a socket
// file where CompositorSocket points. Costs a stat, no connection.
bool CompositorListening();

}  // namespace veskaro::wayland
