#pragma once

#include "ui/x11/x11_connection.h"

namespace veskaro::x11 {

// Whether the desktop runs an accessibility bus for its programs: the bus
// launcher announces it on the root window. NO_AT_BRIDGE=1 turns it off, as
// for programs of other toolkits.
bool DesktopWantsAccessibility(const Connection& connection);

}  // namespace veskaro::x11
