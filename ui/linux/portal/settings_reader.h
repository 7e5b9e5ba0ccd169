#pragma once

#include <poll.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "ui/linux/dbus/dbus_socket.h"
#include "ui/linux/portal/settings_client.h"

namespace veskaro::portal {

// The settings portal read over the session bus's socket, never blocking:
// a loop waits on its descriptor beside its own, and start-up may wait for
// the first answer a bounded while.
class SettingsReader {
 public:
  // Starts connecting to the session bus at `address`
  // (DBUS_SESSION_BUS_ADDRESS's form); null when there is none to reach.
  static std::unique_ptr<SettingsReader> Start(std::string_view address);
  // The same for DBUS_SESSION_BUS_ADDRESS; null when it is unset.
  static std::unique_ptr<SettingsReader> StartForSession();
  ~SettingsReader();
  SettingsReader(const SettingsReader&) = delete;
  SettingsReader& operator=(const SettingsReader&) = delete;

  // Until the first answer has come, the connection has gone, or
  // `deadlineNs` on the monotonic clock has passed.
  void WaitUntilSettled(std::int64_t deadlineNs);
  // What the socket has and takes now, without waiting.
  void TakeWaiting() { WaitUntilSettled(0); }
  // Its descriptor for a loop's wait, while it has one.
  void AddWait(std::vector<pollfd>& fds) const;
  // After the wait: reads and writes what the descriptor is ready for.
  void AfterWait(std::span<const pollfd> fds);

  const PortalValues& values() const noexcept { return client_.values(); }
  bool TakeChanged() noexcept { return client_.TakeChanged(); }

 private:
  explicit SettingsReader(dbus::BusSocket socket);
  // Hands what came to the client; false when the connection went.
  bool Took(bool exchanged);
  void Close() noexcept;

  dbus::BusSocket socket_;
  dbus::Bytes in_;
  SettingsClient client_;
};

}  // namespace veskaro::portal
