#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "ui/linux/dbus/dbus_wire.h"
#include "ui/linux/portal/desktop_settings.h"

namespace veskaro::portal {

// The conversation with the session bus that reads the desktop's settings
// from the settings portal and hears their changes, as bytes in and out,
// with no socket, in one round trip. Its call starts no portal where none
// owns the portal's name.
class SettingsClient {
 public:
  // `uid` authenticates the connection (EXTERNAL).
  explicit SettingsClient(unsigned uid);

  // Takes bytes that arrived.
  void Received(const std::uint8_t* data, std::size_t size);
  // The connection was closed or failed: nothing more comes.
  void Closed() noexcept;
  // What waits to be sent; the sender erases what it sent.
  dbus::Bytes& outgoing() noexcept { return out_; }
  bool sending() const noexcept { return !out_.empty(); }
  // The first answer is known: the portal's values, an error, or that no
  // portal is there.
  bool settled() const noexcept {
    return stage_ != Stage::Authenticating && stage_ != Stage::Reading;
  }
  // Nothing more will come: the connection may go.
  bool finished() const noexcept { return stage_ == Stage::Finished; }
  const PortalValues& values() const noexcept { return values_; }
  // Whether the values changed since this was last asked.
  bool TakeChanged() noexcept { return std::exchange(changed_, false); }

 private:
  enum class Stage { Authenticating, Reading, Listening, Finished };

  void OnAuthentication();
  void OnMessage(const dbus::Message& m);
  void OnReadAll(const dbus::Message& m);
  void OnSettingChanged(const dbus::Message& m);
  void OnOwnerChanged(const dbus::Message& m);
  void Send(const dbus::Call& call, std::uint32_t serial);

  Stage stage_ = Stage::Authenticating;
  dbus::Bytes in_, out_;
  PortalValues values_;
  bool changed_ = false;
};

}  // namespace veskaro::portal
