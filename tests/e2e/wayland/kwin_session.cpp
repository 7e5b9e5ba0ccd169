#include "tests/e2e/wayland/kwin_session.h"

#include <stdexcept>

#include "tests/e2e/wayland/kwin_output_scale.h"
#include "tests/e2e/wayland/kwin_screenshot.h"
#include "tests/support/file_text.h"
#include "tests/support/wait.h"

namespace veskaro::e2e {

namespace {

constexpr const char* kSocket = "veskaro-kwin";

}  // namespace

KwinSession::KwinSession(const std::string& scale)
    : runtime_(folder_.path() / "runtime") {
  std::filesystem::create_directory(runtime_);
  std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
  StartBus();
  StartKwin(scale);
  input_ = std::make_unique<FakeInput>(runtime_ / kSocket);
}

KwinSession::~KwinSession() {
  input_.reset();
  kwin_.reset();
  bus_.reset();
}

void KwinSession::StartBus() {
  Launch launch;
  launch.argv = {VESKARO_E2E_DBUS_DAEMON, "--session", "--nofork", "--print-address=1"};
  launch.output = folder_.path() / "bus";
  bus_ = std::make_unique<ChildProcess>(launch);
  if (!WaitUntil([this] {
        const std::string line = FileText(folder_.path() / "bus");
        if (!line.ends_with('\n')) return false;
        busAddress_ = line.substr(0, line.size() - 1);
        return true;
      })) {
    throw std::runtime_error("dbus-daemon gave no address");
  }
}

// Quirk: the packaged kwin_wayland carries a file capability that a
// container may refuse to grant, and then it does not start at all; a
// copy carries none.
void KwinSession::StartKwin(const std::string& scale) {
  const std::filesystem::path kwin = folder_.path() / "kwin_wayland";
  if (!std::filesystem::exists(VESKARO_E2E_KWIN)) {
    throw std::runtime_error(std::string("no ") + VESKARO_E2E_KWIN +
                             "; install kwin-wayland");
  }
  std::filesystem::copy_file(VESKARO_E2E_KWIN, kwin);
  Launch launch;
  launch.argv = {kwin.string(),
                 "--virtual",
                 "--no-lockscreen",
                 "--socket",
                 kSocket,
                 "--width",
                 std::to_string(kWidth),
                 "--height",
                 std::to_string(kHeight),
                 "--scale",
                 scale};
  // Its settings go to a home of its own; its screenshots and fake input
  // are for any client of this bus and socket.
  launch.environment = {{"XDG_RUNTIME_DIR", runtime_.string()},
                        {"DBUS_SESSION_BUS_ADDRESS", busAddress_},
                        {"HOME", folder_.path().string()},
                        {"XDG_CONFIG_HOME", std::nullopt},
                        {"XDG_DATA_HOME", std::nullopt},
                        {"XDG_CACHE_HOME", std::nullopt},
                        {"KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1"},
                        {"KWIN_SCREENSHOT_NO_PERMISSION_CHECKS", "1"},
                        {"WAYLAND_DISPLAY", std::nullopt},
                        {"DISPLAY", std::nullopt}};
  launch.errors = folder_.path() / "kwin.log";
  kwin_ = std::make_unique<ChildProcess>(launch);
  // Ready once its screenshots answer: by then its socket does too.
  std::string failure;
  if (!WaitUntil([&] {
        if (!kwin_->Running()) return false;
        try {
          Capture();
          return std::filesystem::exists(runtime_ / kSocket);
        } catch (const std::runtime_error& e) {
          failure = e.what();
          return false;
        }
      })) {
    throw std::runtime_error("kwin did not start (" + failure +
                             "): " + FileText(folder_.path() / "kwin.log"));
  }
}

Environment KwinSession::ClientEnvironment() const {
  return {{"XDG_RUNTIME_DIR", runtime_.string()}, {"WAYLAND_DISPLAY", kSocket}};
}

Image KwinSession::Capture() const { return CaptureWorkspace(busAddress_); }

Image KwinSession::CaptureWithPointer() const {
  return CaptureWorkspace(busAddress_, true);
}

bool KwinSession::SetScale(double scale) const {
  return SetOutputScale(runtime_ / kSocket, scale);
}

}  // namespace veskaro::e2e
