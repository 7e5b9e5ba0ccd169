/*
 * Runs a dbus-daemon of the session's own and, with the full constructor, xdg-desktop-portal-gtk
 * and then xdg-desktop-portal on it, each a child process whose errors go to a log in the
 * session's folder. Each start is waited for, the bus by its socket file and the services by their
 * names on the bus, and a timeout throws with that log's text. Owned() opens a new connection for
 * each question, so it answers false while the bus or a name is not there yet. The destructor
 * resumes a stopped portal and then ends the portal, the back-end and the bus in that order.
 */
#include "tests/e2e/wayland/portal_session.h"

#include <gio/gio.h>
#include <signal.h>

#include <fstream>
#include <stdexcept>

#include "tests/support/file_text.h"
#include "tests/support/wait.h"

namespace veskaro::e2e {

namespace {

// Deleter for a unique_ptr over a GObject, so the connection is unreferenced on every return path
// of Owned().
struct GUnref {
  void operator()(gpointer p) const noexcept { g_object_unref(p); }
};

}  // namespace

// compositor_ stays empty and portal_ null here, so Stop, Resume and Kill, which use portal_, need
// the other constructor.
PortalSession::PortalSession() { StartBus(); }

PortalSession::PortalSession(const Environment& compositor, const std::string& keys)
    : compositor_(compositor) {
  // The keyfile GSettings back-end that BackEndEnvironment selects reads
  // XDG_CONFIG_HOME/glib-2.0/settings/keyfile; `keys` all go under the one group.
  const std::filesystem::path settings =
      folder_.path() / "config" / "glib-2.0" / "settings";
  std::filesystem::create_directories(settings);
  // The temporary stream is closed at the end of the statement, so the file is complete before any
  // process starts.
  std::ofstream(settings / "keyfile") << "[org/gnome/desktop/interface]\n"
                                      << keys << "\n";
  StartBus();
  // The back-end first, with the session's settings: started by the bus
  // for the portal, it would have the bus's environment.
  Launch backEnd;
  backEnd.argv = {VESKARO_E2E_PORTAL_GTK};
  backEnd.environment = BackEndEnvironment();
  backEnd.errors = folder_.path() / "portal-gtk.log";
  backEnd_ = std::make_unique<ChildProcess>(backEnd);
  // The back-end's name must be on the bus before the portal starts, so that the portal finds it.
  if (!WaitUntil([&] { return Owned("org.freedesktop.impl.portal.desktop.gtk"); })) {
    throw std::runtime_error("xdg-desktop-portal-gtk did not start: " +
                             FileText(folder_.path() / "portal-gtk.log"));
  }
  Launch portal;
  portal.argv = {VESKARO_E2E_PORTAL};
  portal.environment = BackEndEnvironment();
  portal.errors = folder_.path() / "portal.log";
  portal_ = std::make_unique<ChildProcess>(portal);
  if (!WaitUntil([&] { return PortalOwned(); })) {
    throw std::runtime_error("xdg-desktop-portal did not start: " +
                             FileText(folder_.path() / "portal.log"));
  }
}

// Children are released in the reverse order of their start, the bus last, so that its clients go
// before it.
PortalSession::~PortalSession() {
  // A stopped process takes no signal but SIGKILL until it goes on.
  if (portal_) kill(portal_->pid(), SIGCONT);
  portal_.reset();
  backEnd_.reset();
  bus_.reset();
}

void PortalSession::StartBus() {
  // The same address goes to the daemon, to the session's clients and to Owned().
  const std::filesystem::path socket = folder_.path() / "bus";
  address_ = "unix:path=" + socket.string();
  Launch launch;
  launch.argv = {VESKARO_E2E_DBUS_DAEMON, "--session", "--nofork",
                 "--address=" + address_};
  launch.errors = folder_.path() / "bus.log";
  bus_ = std::make_unique<ChildProcess>(launch);
  // The socket file showing up is taken as the daemon being ready.
  if (!WaitUntil([&] { return std::filesystem::exists(socket); })) {
    throw std::runtime_error("dbus-daemon did not start: " +
                             FileText(folder_.path() / "bus.log"));
  }
}

Environment PortalSession::BackEndEnvironment() const {
  // The compositor's environment plus the bus, the keyfile back-end and the config folder; DISPLAY
  // is left unset (nullopt).
  Environment e = compositor_;
  e["DBUS_SESSION_BUS_ADDRESS"] = address_;
  e["GSETTINGS_BACKEND"] = "keyfile";
  e["XDG_CONFIG_HOME"] = (folder_.path() / "config").string();
  e["DISPLAY"] = std::nullopt;
  return e;
}

bool PortalSession::Owned(const std::string& name) const {
  GError* error = nullptr;
  // Authenticates as a client and registers with the bus, as NameHasOwner needs; if the bus is not
  // up yet, the answer is false.
  const std::unique_ptr<GDBusConnection, GUnref> bus(
      g_dbus_connection_new_for_address_sync(
          address_.c_str(),
          static_cast<GDBusConnectionFlags>(
              G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
          nullptr, nullptr, &error));
  if (!bus) {
    g_error_free(error);
    return false;
  }
  // NameHasOwner with a 5000 ms timeout; the reply must have type (b), or the call fails and the
  // answer is false.
  GVariant* reply = g_dbus_connection_call_sync(
      bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
      "NameHasOwner", g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"),
      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  if (reply == nullptr) {
    g_error_free(error);
    return false;
  }
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

// gsettings gets the same keyfile back-end and config folder, so it writes the key file of this
// session.
void PortalSession::Set(const std::string& key, const std::string& value) const {
  Launch launch;
  launch.argv = {VESKARO_E2E_GSETTINGS, "set", "org.gnome.desktop.interface", key, value};
  launch.environment = BackEndEnvironment();
  launch.errors = folder_.path() / "gsettings.log";
  ChildProcess tool(launch);
  const std::optional<int> status = tool.Wait(kPatience);
  // A tool still running after kPatience (no status) or a non-zero status throws with the tool's
  // log.
  if (!status || *status != 0) {
    throw std::runtime_error("gsettings set " + key +
                             " failed: " + FileText(folder_.path() / "gsettings.log"));
  }
}

std::string PortalSession::BusLog() const { return FileText(folder_.path() / "bus.log"); }

// The stopped process stays alive, so it keeps its name on the bus while answering nothing.
void PortalSession::Stop() { kill(portal_->pid(), SIGSTOP); }
void PortalSession::Resume() { kill(portal_->pid(), SIGCONT); }
void PortalSession::Kill() {
  portal_->Kill();
  // Waits up to kPatience for the process to end; the result is not checked.
  portal_->Wait(kPatience);
}

}  // namespace veskaro::e2e
