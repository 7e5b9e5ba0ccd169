#pragma once

#include <chrono>
#include <string_view>

namespace veskaro::x11 {

// Asks the session bus at `address` (DBUS_SESSION_BUS_ADDRESS) whether the
// accessibility bus's status says IsEnabled or ScreenReaderEnabled. A few
// plain messages over the socket, so that asking loads no library; false
// when the bus, the status or an answer within `limit` is missing.
bool SessionBusSaysAccessible(std::string_view address, std::chrono::milliseconds limit);

}  // namespace veskaro::x11
