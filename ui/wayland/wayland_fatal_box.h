#pragma once

#include <string_view>

#include "ui/wayland/wayland_connection.h"
#include "ui/wayland/wayland_event_loop.h"
#include "ui/wayland/wayland_toplevel.h"

namespace veskaro::wayland {

// Shows the fatal-error box, a toplevel of its own above `parent` (if any),
// drawn by the shared widgets at the parent's integer scale (without one,
// the largest of the outputs') times the desktop's text factor `text`, as
// the main window is, and returns once OK, Return, Space, Esc or
// its close box dismisses it. Meanwhile `behind` keeps showing the rest;
// the box takes the seat's input.
void RunFatalBox(const Connection& connection, Toplevel* parent, const Scale& textScale,
                 std::string_view caption, std::string_view text, EventSink& behind);

}  // namespace veskaro::wayland
