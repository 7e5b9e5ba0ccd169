#include "tests/e2e/wayland/mutter_headless_session.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <stdexcept>

#include "tests/e2e/wayland/seat_capabilities.h"
#include "tests/support/file_text.h"
#include "tests/support/wait.h"

namespace veskaro::e2e {

namespace {

constexpr const char* kSocket = "mutter-0";
constexpr const char* kPipewire = "pipewire-0";

}  // namespace

MutterHeadlessSession::MutterHeadlessSession() : runtime_(folder_.path() / "runtime") {
  std::filesystem::create_directory(runtime_);
  std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
  StartBus();
  StartPipewire();
  StartMutter();
  remote_ = std::make_unique<MutterRemoteDesktop>(bus_);
  // Its one stream's port, on a daemon where nothing else streams.
  capture_ = std::make_unique<PipewireCapture>(runtime_ / kPipewire, "mutter:out_0");
  WakeDevices();
}

MutterHeadlessSession::~MutterHeadlessSession() {
  capture_.reset();
  remote_.reset();
  mutter_.reset();
  pipewire_.reset();
  busDaemon_.reset();
}

std::string MutterHeadlessSession::Log(const char* name) const {
  return FileText(folder_.path() / name);
}

// Mutter offers its remote desktop and screen cast there.
void MutterHeadlessSession::StartBus() {
  const std::filesystem::path socket = folder_.path() / "bus";
  bus_ = "unix:path=" + socket.string();
  Launch launch;
  launch.argv = {VESKARO_E2E_DBUS_DAEMON, "--session", "--nofork", "--address=" + bus_};
  launch.errors = folder_.path() / "bus.log";
  busDaemon_ = std::make_unique<ChildProcess>(launch);
  if (!WaitUntil([&] { return std::filesystem::exists(socket); })) {
    throw std::runtime_error("dbus-daemon did not start: " + Log("bus.log"));
  }
}

// No session manager: the capture links itself to the stream.
void MutterHeadlessSession::StartPipewire() {
  Launch launch;
  launch.argv = {VESKARO_E2E_PIPEWIRE};
  launch.environment = {{"XDG_RUNTIME_DIR", runtime_.string()},
                        {"PIPEWIRE_RUNTIME_DIR", std::nullopt},
                        {"PIPEWIRE_REMOTE", std::nullopt},
                        {"HOME", folder_.path().string()},
                        {"DBUS_SESSION_BUS_ADDRESS", bus_}};
  launch.errors = folder_.path() / "pipewire.log";
  pipewire_ = std::make_unique<ChildProcess>(launch);
  if (!WaitUntil([&] {
        return pipewire_->Running() && std::filesystem::exists(runtime_ / kPipewire);
      })) {
    throw std::runtime_error("pipewire did not start: " + Log("pipewire.log"));
  }
}

void MutterHeadlessSession::StartMutter() {
  Launch launch;
  launch.argv = {VESKARO_E2E_MUTTER,
                 "--headless",
                 "--no-x11",
                 "--virtual-monitor",
                 std::to_string(kWidth) + "x" + std::to_string(kHeight),
                 std::string("--wayland-display=") + kSocket};
  launch.environment = {
      {"XDG_RUNTIME_DIR", runtime_.string()}, {"DBUS_SESSION_BUS_ADDRESS", bus_},
      {"HOME", folder_.path().string()},      {"PIPEWIRE_RUNTIME_DIR", std::nullopt},
      {"PIPEWIRE_REMOTE", std::nullopt},      {"DISPLAY", std::nullopt},
      {"WAYLAND_DISPLAY", std::nullopt}};
  launch.errors = folder_.path() / "mutter.log";
  mutter_ = std::make_unique<ChildProcess>(launch);
  if (!WaitUntil([&] {
        return mutter_->Running() && std::filesystem::exists(runtime_ / kSocket);
      })) {
    throw std::runtime_error("mutter did not start: " + Log("mutter.log"));
  }
}

// In the monitor's far corner, where no window opens; a key that does
// nothing alone.
void MutterHeadlessSession::WakeDevices() {
  remote_->TouchDown(0, kWidth - 1, kHeight - 1);
  remote_->TouchUp(0);
  remote_->MoveTo(kWidth - 1, kHeight - 1);
  remote_->Tap(KEY_LEFTSHIFT);
  constexpr std::uint32_t all =
      WL_SEAT_CAPABILITY_POINTER | WL_SEAT_CAPABILITY_KEYBOARD | WL_SEAT_CAPABILITY_TOUCH;
  std::uint32_t has = 0;
  if (!WaitUntil(
          [&] { return ((has = SeatCapabilities(runtime_ / kSocket)) & all) == all; })) {
    throw std::runtime_error("mutter's seat has only capabilities " +
                             std::to_string(has) +
                             " after a tap, a move and a key: " + Log("mutter.log"));
  }
}

// Mutter sends a frame at most as often as the stream's rate allows and
// drops one that comes sooner, so the last change of a quick run of them
// may never be sent. A pointer moved in the far corner makes it paint
// again, and the frame after that shows everything before it.
Image MutterHeadlessSession::Capture() {
  capture_->Latest();
  remote_->MoveTo(kWidth - 1 - (++nudges_ % 2), kHeight - 1);
  if (!WaitUntil([&] { return capture_->Fresh(); })) {
    throw std::runtime_error("mutter sent no frame after the pointer moved");
  }
  return capture_->Latest();
}

Environment MutterHeadlessSession::ClientEnvironment() const {
  return {{"XDG_RUNTIME_DIR", runtime_.string()}, {"WAYLAND_DISPLAY", kSocket}};
}

}  // namespace veskaro::e2e
