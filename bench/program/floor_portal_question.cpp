/*
 * Asks the desktop settings portal, over the session bus, for the org.gnome.desktop.interface
 * values and waits for its reply. The constructor queues the authentication greeting, the bus's
 * Hello call and the portal's ReadAll call in out_, then starts sending. WaitForAnswer then reads
 * into in_: first the bus's acceptance, then whole messages, until the reply to ReadAll arrives,
 * the bus refuses, or the deadline passes.
 */
#include "floor_portal_question.h"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "ui/linux/dbus/dbus_auth.h"
#include "ui/linux/dbus/dbus_wire.h"

namespace veskaro::bench {

namespace {

// Serials of the two calls, so kReadAll is 2; the answer is recognised by a reply serial of 2.
enum Serial : std::uint32_t { kHello = 1, kReadAll };

void Append(dbus::Bytes& out, const dbus::Bytes& message) {
  out.insert(out.end(), message.begin(), message.end());
}

}  // namespace

PortalQuestion::PortalQuestion() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr) return;
  socket_ = dbus::BusSocket::Connect(address);
  if (!socket_) return;
  const std::string greeting = dbus::Greeting(static_cast<unsigned>(getuid()));
  out_.assign(greeting.begin(), greeting.end());
  const std::string_view bus = "org.freedesktop.DBus";
  // Hello comes first because a bus accepts no other call before it.
  Append(out_, dbus::Marshal({bus, "/org/freedesktop/DBus", bus, "Hello", {}}, kHello));
  Append(out_, dbus::Marshal({"org.freedesktop.portal.Desktop",
                              "/org/freedesktop/portal/desktop",
                              "org.freedesktop.portal.Settings",
                              "ReadAll",
                              {{{"org.gnome.desktop.interface"}, true}}},
                             kReadAll));
  // A failed first send drops the socket, so WaitForAnswer returns false at once.
  if (!socket_->Exchange(POLLOUT, out_, in_)) socket_.reset();
}

bool PortalQuestion::WaitForAnswer(std::int64_t deadlineNs) {
  while (socket_ && socket_->open()) {
    if (!accepted_) {
      const dbus::Acceptance a = dbus::TakeAcceptance(in_);
      if (a == dbus::Acceptance::Refused) return false;
      // An acceptance not yet complete leaves accepted_ false, so the loop waits for more bytes.
      accepted_ = a == dbus::Acceptance::Accepted;
    }
    bool broken = false;
    while (accepted_) {
      const std::optional<dbus::Message> m = dbus::TakeMessage(in_, broken);
      if (!m) break;
      // Hello's reply and any other message are dropped.
      if (m->replySerial == kReadAll) return true;
    }
    if (broken) return false;
    if (socket_->WaitAndExchange(deadlineNs, out_, in_) !=
        dbus::BusSocket::Waited::Exchanged)
      return false;
  }
  return false;
}

}  // namespace veskaro::bench
