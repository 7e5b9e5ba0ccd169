/*
 * Runs mutter nested in a private Xvfb, with its own session bus and runtime folder. The
 * constructor creates the runtime folder, starts dbus-daemon and then mutter, with a dummy monitor
 * as large as the X screen at scale_. It then opens the X display and the XTEST input used to
 * drive it. The destructor stops these in reverse order, and Capture reads the picture back from
 * the X screen.
 */
#include "tests/e2e/wayland/mutter_session.h"

#include <stdexcept>

#include "tests/support/file_text.h"
#include "tests/support/wait.h"

namespace veskaro::e2e {

namespace {

constexpr const char* kSocket = "mutter-0";

// Device pixels are the logical size times the scale; at scale 2 the X screen is twice kWidth wide
// and twice kHeight high.
Desktop ScreenOf(int scale) {
  Desktop screen;
  screen.width = MutterSession::kWidth * scale;
  screen.height = MutterSession::kHeight * scale;
  return screen;
}

}  // namespace

MutterSession::MutterSession(int scale)
    : scale_(scale),
      xvfb_(WindowManager::Absent, ScreenOf(scale)),
      runtime_(folder_.path() / "runtime") {
  std::filesystem::create_directory(runtime_);
  // The XDG runtime directory must be accessible to its owner alone (mode 0700).
  std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
  StartBus();
  StartMutter();
  // The display is opened only after mutter is up, and input needs the display.
  x_ = std::make_unique<XDisplay>(xvfb_.display());
  input_ = std::make_unique<Input>(*x_);
}

MutterSession::~MutterSession() {
  // Input is reset before the display it uses, the clients before mutter, and mutter before the
  // bus it depends on.
  input_.reset();
  x_.reset();
  mutter_.reset();
  busDaemon_.reset();
}

// Mutter will not run without a session bus, where it offers its services.
void MutterSession::StartBus() {
  const std::filesystem::path socket = folder_.path() / "bus";
  bus_ = "unix:path=" + socket.string();
  Launch launch;
  // --nofork keeps the daemon as this child process. Its socket file appearing is the sign that it
  // listens.
  launch.argv = {VESKARO_E2E_DBUS_DAEMON, "--session", "--nofork", "--address=" + bus_};
  launch.errors = folder_.path() / "bus.log";
  busDaemon_ = std::make_unique<ChildProcess>(launch);
  if (!WaitUntil([&] { return std::filesystem::exists(socket); })) {
    throw std::runtime_error("dbus-daemon did not start: " +
                             FileText(folder_.path() / "bus.log"));
  }
}

// Its nested window takes the size of its dummy output: the X screen's.
void MutterSession::StartMutter() {
  Launch launch;
  launch.argv = {VESKARO_E2E_MUTTER, "--wayland", "--nested", "--no-x11",
                 std::string("--wayland-display=") + kSocket};
  launch.environment = {
      {"XDG_RUNTIME_DIR", runtime_.string()},
      {"DISPLAY", xvfb_.display()},
      {"DBUS_SESSION_BUS_ADDRESS", bus_},
      {"MUTTER_DEBUG_DUMMY_MODE_SPECS",
       std::to_string(xvfb_.width()) + "x" + std::to_string(xvfb_.height())},
      {"MUTTER_DEBUG_DUMMY_MONITOR_SCALES", std::to_string(scale_)},
      {"WAYLAND_DISPLAY", std::nullopt}};
  launch.errors = folder_.path() / "mutter.log";
  mutter_ = std::make_unique<ChildProcess>(launch);
  if (!WaitUntil([&] {
        return mutter_->Running() && std::filesystem::exists(runtime_ / kSocket);
      })) {
    throw std::runtime_error("mutter did not start: " +
                             FileText(folder_.path() / "mutter.log"));
  }
}

Environment MutterSession::ClientEnvironment() const {
  return {{"XDG_RUNTIME_DIR", runtime_.string()}, {"WAYLAND_DISPLAY", kSocket}};
}

Image MutterSession::Capture() {
  // The far corner is the last pixel, e.g. width 1024 gives x 1023.
  input_->MoveTo({xvfb_.width() - 1, xvfb_.height() - 1});
  return CaptureWithPointer();
}

Image MutterSession::CaptureWithPointer() const {
  return e2e::Capture(*x_, {0, 0, xvfb_.width(), xvfb_.height()});
}

}  // namespace veskaro::e2e
