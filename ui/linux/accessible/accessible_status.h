#pragma once

#include <chrono>
#include <string_view>

namespace veskaro::accessible {

// Asks the session bus at `address` (DBUS_SESSION_BUS_ADDRESS) whether the
// accessibility bus's status says IsEnabled or ScreenReaderEnabled. A few
// plain messages over the socket, so that asking loads no library; false
// when the bus, the status or an answer within `limit` is missing.
bool SessionBusSaysAccessible(std::string_view address, std::chrono::milliseconds limit);

// NO_AT_BRIDGE=1 turns accessibility off, as for programs of other toolkits.
bool AccessibilityTurnedOff();
// The session bus of DBUS_SESSION_BUS_ADDRESS says IsEnabled or
// ScreenReaderEnabled; a bus that does not answer at once says no.
bool SessionBusWantsAccessibility();

}  // namespace veskaro::accessible
