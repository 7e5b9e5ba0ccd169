#pragma once

#include "ui/x11/x11_connection.h"

namespace veskaro::x11 {

// Whether the desktop asks its programs for accessibility: a bus launcher
// announces the bus on the root window, or the session bus's accessibility
// status says it is enabled. NO_AT_BRIDGE=1 turns it off, as for programs
// of other toolkits.
bool DesktopWantsAccessibility(const Connection& connection);

}  // namespace veskaro::x11
