/*
 * Decides whether the program should turn accessibility on. An environment switch can turn it off.
 * Otherwise the session bus is asked over a raw socket for two status properties of the
 * accessibility bus. SessionBusSaysAccessible queues the authentication and three calls in one
 * buffer before any byte is sent. It then loops on WaitAndExchange, taking the acceptance line and
 * then replies, and returns true at the first true one; a refusal, a broken stream or the deadline
 * gives false.
 */
#include "ui/linux/accessible/accessible_status.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "ui/linux/dbus/dbus_auth.h"
#include "ui/linux/dbus/dbus_socket.h"
#include "ui/linux/dbus/dbus_wire.h"
#include "ui/posix/posix_clock.h"

namespace veskaro::accessible {

namespace {

// A Get's answer: a variant holding a boolean that is true.
bool TrueBoolean(const dbus::Message& reply) {
  // Only a successful return whose body is a single variant can say yes; an error reply or any
  // other signature counts as no.
  if (reply.type != dbus::Type::Return || reply.signature != "v") return false;
  dbus::Cursor c(reply);
  const std::optional<dbus::Basic> value = c.Variant();
  return value && value->type == "b" && value->unsignedInteger == 1;
}

}  // namespace

bool SessionBusSaysAccessible(std::string_view address, std::chrono::milliseconds limit) {
  // One deadline covers the whole exchange, connecting and authentication included, so each wait
  // gets only what is left of `limit`.
  const std::int64_t deadline = MonotonicNow() + std::chrono::nanoseconds(limit).count();
  std::optional<dbus::BusSocket> socket = dbus::BusSocket::Connect(address);
  if (!socket) return false;
  constexpr std::string_view kBus = "org.a11y.Bus", kPath = "/org/a11y/bus",
                             kProperties = "org.freedesktop.DBus.Properties",
                             kStatus = "org.a11y.Status";
  const std::string hello = dbus::Greeting(static_cast<unsigned>(getuid()));
  dbus::Bytes out(hello.begin(), hello.end());
  const auto send = [&out](const dbus::Call& call, std::uint32_t serial) {
    const dbus::Bytes m = dbus::Marshal(call, serial);
    out.insert(out.end(), m.begin(), m.end());
  };
  send({"org.freedesktop.DBus",
        "/org/freedesktop/DBus",
        "org.freedesktop.DBus",
        "Hello",
        {}},
       1);
  // Serials 2 and 3 are the two Gets the reply loop waits for; the reply to Hello at serial 1 is
  // read over.
  send({kBus, kPath, kProperties, "Get", {{{kStatus}}, {{"IsEnabled"}}}}, 2);
  send({kBus, kPath, kProperties, "Get", {{{kStatus}}, {{"ScreenReaderEnabled"}}}}, 3);
  dbus::Bytes in;
  bool accepted = false;
  int answered = 0;
  for (;;) {
    if (socket->WaitAndExchange(deadline, out, in) != dbus::BusSocket::Waited::Exchanged)
      return false;
    // The acceptance line comes before any message, so messages are looked for only once it has
    // been taken off `in`.
    if (!accepted) {
      const dbus::Acceptance acceptance = dbus::TakeAcceptance(in);
      if (acceptance == dbus::Acceptance::Refused) return false;
      if (acceptance == dbus::Acceptance::Waiting) continue;
      accepted = true;
    }
    bool broken = false;
    while (const std::optional<dbus::Message> reply = dbus::TakeMessage(in, broken)) {
      if (reply->replySerial != 2 && reply->replySerial != 3) continue;
      if (TrueBoolean(*reply)) return true;
      // A reply that is no true boolean, an error included, still counts as an answer; once both
      // have come without a yes, the answer is no.
      if (++answered == 2) return false;
    }
    if (broken) return false;
  }
}

bool AccessibilityTurnedOff() {
  const char* off = std::getenv("NO_AT_BRIDGE");
  return off != nullptr && std::strcmp(off, "1") == 0;
}

bool SessionBusWantsAccessibility() {
  constexpr std::chrono::milliseconds kBusPatience{500};  // a local bus answers at once
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return session != nullptr && SessionBusSaysAccessible(session, kBusPatience);
}

}  // namespace veskaro::accessible
