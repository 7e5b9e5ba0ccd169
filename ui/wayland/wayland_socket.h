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

// Why there is no compositor to ask, as a line for the error output, when
// CompositorSocket gave `place` and no socket is there: where the program
// looked, when WAYLAND_DISPLAY names one; nothing when it is unset or empty,
// since then nobody asked for Wayland.
std::string AbsenceLine(const EnvironmentLookup& lookup,
                        const std::optional<std::string>& place);

// Whether a compositor is there to ask: the inherited socket, or a socket
// file where CompositorSocket points. Costs a stat, no connection. When
// there is none, `absence` is its AbsenceLine.
bool CompositorListening(std::string& absence);

}  // namespace veskaro::wayland
