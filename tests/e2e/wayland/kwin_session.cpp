#include "tests/e2e/wayland/kwin_session.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/e2e/wayland/kwin_output_scale.h"
#include "tests/e2e/wayland/kwin_screenshot.h"
#include "tests/e2e/wayland/kwin_script.h"
#include "tests/support/file_text.h"
#include "tests/support/wait.h"

namespace veskaro::e2e {

namespace {

constexpr const char* kSocket = "veskaro-kwin";

// The windows in kwin's log as a script marked `mark` printed them: its
// place, its size and its caption on a line each.
std::vector<KwinWindow> PrintedWindows(const std::string& log, const std::string& mark) {
  std::vector<KwinWindow> windows;
  std::istringstream lines(log);
  const std::string start = "js: " + mark + " ";
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(start) || line == start + "end") continue;
    std::istringstream fields(line.substr(start.size()));
    KwinWindow w;
    fields >> w.x >> w.y >> w.width >> w.height;
    fields.get();
    std::getline(fields, w.caption);
    windows.push_back(w);
  }
  return windows;
}

}  // namespace

KwinSession::KwinSession(const std::string& scale, Xwayland x)
    : runtime_(folder_.path() / "runtime") {
  std::filesystem::create_directory(runtime_);
  std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
  Configure();
  StartBus();
  StartKwin(scale, x);
  input_ = std::make_unique<FakeInput>(runtime_ / kSocket);
  if (x == Xwayland::On) AwaitXwayland();
}

KwinSession::~KwinSession() {
  input_.reset();
  kwin_.reset();
  bus_.reset();
}

// Frames by Breeze, named as a desktop's settings name them (its package
// must be installed: kwin draws none without a plugin). No animations: a
// button's look is its state, not a moment of a fade.
void KwinSession::Configure() const {
  const std::filesystem::path config = folder_.path() / ".config";
  std::filesystem::create_directory(config);
  std::ofstream(config / "kwinrc") << "[org.kde.kdecoration2]\n"
                                      "library=org.kde.breeze\n"
                                      "NoPlugin=false\n";
  std::ofstream(config / "kdeglobals") << "[KDE]\nAnimationDurationFactor=0\n";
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
void KwinSession::StartKwin(const std::string& scale, Xwayland x) {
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
  if (x == Xwayland::On) {
    // kwin puts its X server's sockets there, as a desktop's start does,
    // but makes no folder for them.
    const std::filesystem::path sockets = "/tmp/.X11-unix";
    if (std::filesystem::create_directory(sockets)) {
      std::filesystem::permissions(
          sockets, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    }
    // An application it starts once its X server answers is told the
    // display: it writes it down for the session.
    const std::filesystem::path tell = folder_.path() / "tell-display";
    std::ofstream(tell) << "#!/bin/sh\nprintf '%s\\n' \"$DISPLAY\" > "
                        << (folder_.path() / "display.new") << " && mv "
                        << (folder_.path() / "display.new") << " "
                        << (folder_.path() / "display") << "\n";
    std::filesystem::permissions(tell, std::filesystem::perms::owner_all);
    launch.argv.insert(launch.argv.end(), {"--xwayland", tell.string()});
  }
  // Its settings go to a home of its own; its screenshots and fake input
  // are for any client of this bus and socket; its scripts' prints are not
  // hidden by a developer's logging rules.
  launch.environment = {{"XDG_RUNTIME_DIR", runtime_.string()},
                        {"DBUS_SESSION_BUS_ADDRESS", busAddress_},
                        {"HOME", folder_.path().string()},
                        {"XDG_CONFIG_HOME", std::nullopt},
                        {"XDG_DATA_HOME", std::nullopt},
                        {"XDG_CACHE_HOME", std::nullopt},
                        {"KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1"},
                        {"KWIN_SCREENSHOT_NO_PERMISSION_CHECKS", "1"},
                        {"QT_LOGGING_RULES", std::nullopt},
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

void KwinSession::AwaitXwayland() {
  const std::filesystem::path file = folder_.path() / "display";
  if (!WaitUntil([&] { return std::filesystem::exists(file); })) {
    throw std::runtime_error("kwin's X server did not start: " +
                             FileText(folder_.path() / "kwin.log"));
  }
  xDisplay_ = FileText(file);
  if (xDisplay_.ends_with('\n')) xDisplay_.pop_back();
  if (!xDisplay_.starts_with(':')) {
    throw std::runtime_error("kwin's X server has no display: '" + xDisplay_ + "'");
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

// A script of its own for each call, as kwin takes each name once; it
// prints a line for each window, then one to say it is done.
std::vector<KwinWindow> KwinSession::Windows() {
  const std::string mark = "veskaro-window-" + std::to_string(++scripts_);
  const std::filesystem::path script = folder_.path() / (mark + ".js");
  std::ofstream(script) << "workspace.clientList().forEach(function (w) {\n"
                           "  var f = w.frameGeometry;\n"
                           "  print('"
                        << mark
                        << " ' + f.x + ' ' + f.y + ' ' + f.width + ' ' + f.height +\n"
                           "        ' ' + w.caption);\n"
                           "});\n"
                           "print('"
                        << mark << " end');\n";
  RunKwinScript(busAddress_, script);
  const std::filesystem::path log = folder_.path() / "kwin.log";
  if (!WaitUntil(
          [&] { return FileText(log).find(mark + " end") != std::string::npos; })) {
    throw std::runtime_error("kwin's script printed nothing: " + FileText(log));
  }
  return PrintedWindows(FileText(log), mark);
}

}  // namespace veskaro::e2e
