#include "ui/linux/portal/settings_client.h"

#include <utility>

#include "ui/linux/dbus/dbus_auth.h"

namespace veskaro::portal {

namespace {

constexpr std::string_view kPortal = "org.freedesktop.portal.Desktop",
                           kPortalPath = "/org/freedesktop/portal/desktop",
                           kSettings = "org.freedesktop.portal.Settings",
                           kBus = "org.freedesktop.DBus",
                           kBusPath = "/org/freedesktop/DBus",
                           kNoOwner = "org.freedesktop.DBus.Error.NameHasNoOwner",
                           kUnknown = "org.freedesktop.DBus.Error.ServiceUnknown";

// The serials of the program's calls, in the order they go.
enum Serial : std::uint32_t { kHello = 1, kWatchOwner, kWatchChanges, kReadAll };

// Every value of the namespace's in a{sa{sv}}; the rest read over.
PortalValues ValuesOf(const dbus::Message& m) {
  PortalValues values;
  dbus::Cursor c(m);
  const auto namespaces = c.Array(8);
  if (!namespaces) return values;
  while (c.More(*namespaces, true)) {
    const auto name = c.String();
    const auto keys = c.Array(8);
    if (!name || !keys) break;
    while (c.More(*keys, true)) {
      const auto key = c.String();
      const auto value = c.Variant();
      if (!key || !value) break;
      if (*name == kInterfaceNamespace) TakeSetting(*key, *value, values);
    }
  }
  // A malformed answer says nothing: what it seemed to say goes too.
  return c.AtEnd() ? values : PortalValues{};
}

}  // namespace

// Everything goes at once, with the authentication, so that the values
// cost one round trip. Changes are listened for
// before the values are read, so that none falls between. The call goes
// without auto-start: where no portal owns its name, the bus itself answers
// that none does, and starts none.
SettingsClient::SettingsClient(unsigned uid) {
  const std::string hello = dbus::Greeting(uid);
  out_.assign(hello.begin(), hello.end());
  const std::string owner =
      "type='signal',sender='org.freedesktop.DBus',"
      "interface='org.freedesktop.DBus',member='NameOwnerChanged',"
      "arg0='" +
      std::string(kPortal) + "'";
  const std::string changes =
      "type='signal',sender='" + std::string(kPortal) + "',interface='" +
      std::string(kSettings) + "',member='SettingChanged',path='" +
      std::string(kPortalPath) + "',arg0='" + std::string(kInterfaceNamespace) + "'";
  Send({kBus, kBusPath, kBus, "Hello", {}}, kHello);
  Send({kBus, kBusPath, kBus, "AddMatch", {{{owner}}}}, kWatchOwner);
  Send({kBus, kBusPath, kBus, "AddMatch", {{{changes}}}}, kWatchChanges);
  Send({kPortal, kPortalPath, kSettings, "ReadAll", {{{kInterfaceNamespace}, true}}},
       kReadAll);
}

void SettingsClient::Received(const std::uint8_t* data, std::size_t size) {
  if (stage_ == Stage::Finished) return;
  in_.insert(in_.end(), data, data + size);
  if (stage_ == Stage::Authenticating) OnAuthentication();
  while (stage_ != Stage::Authenticating && stage_ != Stage::Finished) {
    bool broken = false;
    const std::optional<dbus::Message> m = dbus::TakeMessage(in_, broken);
    if (broken) return Closed();
    if (!m) break;
    OnMessage(*m);
  }
}

void SettingsClient::Closed() noexcept {
  stage_ = Stage::Finished;
  in_.clear();
  out_.clear();
}

void SettingsClient::OnAuthentication() {
  switch (dbus::TakeAcceptance(in_)) {
    case dbus::Acceptance::Waiting:
      return;
    case dbus::Acceptance::Refused:
      return Closed();
    case dbus::Acceptance::Accepted:
      stage_ = Stage::Reading;
      return;
  }
}

void SettingsClient::Send(const dbus::Call& call, std::uint32_t serial) {
  const dbus::Bytes m = dbus::Marshal(call, serial);
  out_.insert(out_.end(), m.begin(), m.end());
}

void SettingsClient::OnMessage(const dbus::Message& m) {
  if (m.type == dbus::Type::Signal) {
    if (m.interface == kSettings && m.member == "SettingChanged" && m.path == kPortalPath)
      return OnSettingChanged(m);
    if (m.interface == kBus && m.member == "NameOwnerChanged") return OnOwnerChanged(m);
    return;
  }
  if (m.type != dbus::Type::Return && m.type != dbus::Type::Error) return;
  switch (m.replySerial) {
    case kHello:
      if (m.type == dbus::Type::Error) Closed();
      return;
    case kReadAll:
      return OnReadAll(m);
    default:
      return;
  }
}

// The bus's own error says that no portal is there: nothing more will
// come. A portal's error leaves the defaults; changes may still come.
void SettingsClient::OnReadAll(const dbus::Message& m) {
  if (stage_ != Stage::Reading) return;
  if (m.type == dbus::Type::Error && (m.errorName == kNoOwner || m.errorName == kUnknown))
    return Closed();
  stage_ = Stage::Listening;
  if (m.type != dbus::Type::Return || m.signature != "a{sa{sv}}") return;
  PortalValues values = ValuesOf(m);
  if (values == values_) return;
  values_ = std::move(values);
  changed_ = true;
}

void SettingsClient::OnSettingChanged(const dbus::Message& m) {
  if (m.signature != "ssv") return;
  dbus::Cursor c(m);
  const auto name = c.String();
  const auto key = c.String();
  const auto value = c.Variant();
  if (!name || !key || !value || !c.AtEnd() || *name != kInterfaceNamespace) return;
  if (TakeSetting(*key, *value, values_)) changed_ = true;
}

// A portal that goes away while the values are read leaves the defaults;
// one that goes later leaves what it said. A new one may say more.
void SettingsClient::OnOwnerChanged(const dbus::Message& m) {
  if (m.signature != "sss") return;
  dbus::Cursor c(m);
  const auto name = c.String();
  c.String();
  const auto owner = c.String();
  if (!owner || *name != kPortal || !owner->empty()) return;
  if (stage_ == Stage::Reading) stage_ = Stage::Listening;
}

}  // namespace veskaro::portal
