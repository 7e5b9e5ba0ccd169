#pragma once

#include <cstdint>
#include <optional>

#include "ui/linux/dbus/dbus_socket.h"

namespace veskaro::bench {

// The least a client does to draw its first frame at the desktop's text
// size: it asks the settings portal for its values as it starts, and waits
// for the answer before it draws. No changes are listened for.
class PortalQuestion {
 public:
  // Asks at once on DBUS_SESSION_BUS_ADDRESS's bus; with none, there is
  // nothing to wait for.
  PortalQuestion();
  // Until the portal or the bus has answered, at most until `deadlineNs`
  // on the monotonic clock; false when no answer came.
  bool WaitForAnswer(std::int64_t deadlineNs);

 private:
  std::optional<dbus::BusSocket> socket_;
  dbus::Bytes out_, in_;
  bool accepted_ = false;
};

}  // namespace veskaro::bench
