#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace veskaro::e2e {

// A D-Bus session of its own for a compositor's clients, with the settings
// portal in it or not: xdg-desktop-portal with xdg-desktop-portal-gtk as
// its settings back-end, which reads GSettings from a key file of the
// session's own, so that a test sets the desktop's settings itself.
class PortalSession {
 public:
  // The GTK back-end shows on the compositor that `compositor` (a client's
  // environment) names. `keys` are the org.gnome.desktop.interface lines
  // of the key file the portal starts with, e.g. "text-scaling-factor=1.5".
  PortalSession(const Environment& compositor, const std::string& keys);
  // The bus alone: no portal owns its name.
  PortalSession();
  ~PortalSession();
  PortalSession(const PortalSession&) = delete;
  PortalSession& operator=(const PortalSession&) = delete;

  // What a client needs to find the bus.
  Environment ClientEnvironment() const {
    return {{"DBUS_SESSION_BUS_ADDRESS", address_}};
  }
  // What the bus daemon said, such as each service it started on demand.
  std::string BusLog() const;
  // Whether a process owns the portal's name on the bus now.
  bool PortalOwned() const { return Owned("org.freedesktop.portal.Desktop"); }
  // Sets a key of org.gnome.desktop.interface as gsettings does, e.g.
  // ("text-scaling-factor", "1.25"); the portal tells its clients.
  void Set(const std::string& key, const std::string& value) const;
  // Stops the portal (SIGSTOP) so that it answers nothing, lets it go on,
  // or ends it at once, as a crash would.
  void Stop();
  void Resume();
  void Kill();

 private:
  void StartBus();
  bool Owned(const std::string& name) const;
  Environment BackEndEnvironment() const;

  TempDir folder_;
  std::string address_;
  Environment compositor_;
  std::unique_ptr<ChildProcess> bus_;
  std::unique_ptr<ChildProcess> backEnd_;
  std::unique_ptr<ChildProcess> portal_;
};

}  // namespace veskaro::e2e
