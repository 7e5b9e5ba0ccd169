/*
 * Runs a private Xvfb server and, as the Desktop asks, loads X resources, starts xsettingsd and
 * starts openbox, each with its own log under folder(). Xvfb reports its display number through a
 * pipe, and every later helper is launched with that DISPLAY, so StartServer must run first. Each
 * start waits for a sign that the child is ready, such as a selection owner or a manager check
 * window, and throws if the child dies first or the wait times out. Teardown ends the helpers
 * before the server.
 */
#include "tests/support/xvfb_server.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <stdexcept>

#include "tests/support/wait.h"
#include "tests/support/x_display.h"

namespace veskaro::e2e {

namespace {

// Reads the display number that Xvfb writes once it accepts connections.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  // Polls in 100 ms slices until kPatience runs out. A timed-out or failed poll only retries.
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd readable{fd, POLLIN, 0};
    if (poll(&readable, 1, 100) <= 0) continue;
    char c = 0;
    // A read that does not return one byte means end of file, that is Xvfb has exited, and it
    // leads to the throw below.
    if (read(fd, &c, 1) != 1) break;  // Xvfb ended
    if (c == '\n') return number;
    number += c;
  }
  throw std::runtime_error("Xvfb gave no display number");
}

// Owns both ends of a pipe. The writer can be closed early and is never closed twice, because it
// is set to -1 once closed.
class Pipe {
 public:
  Pipe() {
    if (pipe(fds_) != 0) throw std::runtime_error("pipe failed");
  }
  ~Pipe() {
    CloseWriter();
    close(fds_[0]);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int reader() const { return fds_[0]; }
  int writer() const { return fds_[1]; }
  void CloseWriter() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

std::optional<Window> CheckWindow(XDisplay& x) {
  const std::vector<unsigned long> check =
      x.Cardinals(x.root(), x.Atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW);
  if (check.empty()) return std::nullopt;
  return check[0];
}

// Relies on the process-wide error handler installed by XDisplay, so a vanished window yields
// false instead of aborting.
bool Exists(XDisplay& x, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(x.get(), window, &attributes) != 0;
}

// The live manager repeats the check window's id on that window itself.
bool ManagerRunning(XDisplay& x) {
  // The check window's id must be repeated on that window itself; a stale root property left by a
  // dead manager fails this test.
  const std::optional<Window> check = CheckWindow(x);
  if (!check) return false;
  const std::vector<unsigned long> self =
      x.Cardinals(*check, x.Atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW);
  return !self.empty() && self[0] == *check;
}

}  // namespace

XvfbServer::XvfbServer(WindowManager manager, const Desktop& desktop)
    : desktop_(desktop) {
  // The server comes first, because every later step needs display_.
  StartServer();
  if (!desktop_.resources.empty()) LoadResources();
  if (!desktop_.xsettings.empty()) StartXSettings();
  if (manager == WindowManager::Openbox) StartOpenbox();
}

// Helpers are reset before the server, so they are ended while their display still exists.
XvfbServer::~XvfbServer() {
  openbox_.reset();
  xsettings_.reset();
  server_.reset();
}

void XvfbServer::StartServer() {
  Pipe displayPipe;
  Launch launch;
  // For example, a 1024 × 768 desktop gives "1024x768x24".
  const std::string screen =
      std::to_string(desktop_.width) + "x" + std::to_string(desktop_.height) + "x24";
  // -displayfd makes Xvfb pick a free display and write its number to the fd; -noreset keeps the
  // server from resetting when its last client leaves.
  launch.argv = {VESKARO_E2E_XVFB, "-displayfd", std::to_string(displayPipe.writer()),
                 "-screen",        "0",          screen,
                 "-nolisten",      "tcp",        "-noreset"};
  launch.errors = folder() / "xvfb.log";
  // The pipe's writer stays open in the child, so Xvfb can write to it.
  launch.keepOpen = displayPipe.writer();
  server_ = std::make_unique<ChildProcess>(launch);
  // Closing the parent's copy of the writer lets the read see end of file if Xvfb dies, instead of
  // waiting out the whole deadline.
  displayPipe.CloseWriter();
  display_ = ":" + ReadDisplayNumber(displayPipe.reader());
}

void XvfbServer::LoadResources() {
  const std::filesystem::path file = folder() / "resources";
  // The temporary stream is flushed and closed at the end of the statement, before xrdb reads the
  // file.
  std::ofstream(file) << desktop_.resources << "\n";
  Launch launch;
  launch.argv = {VESKARO_E2E_XRDB, "-nocpp", "-load", file.string()};
  launch.environment = {{"DISPLAY", display_}};
  launch.errors = folder() / "xrdb.log";
  ChildProcess xrdb(launch);
  // Anything other than a normal exit with code 0 within kPatience counts as a failure.
  const std::optional<int> status = xrdb.Wait(kPatience);
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
    throw std::runtime_error("xrdb could not load the resources on " + display_);
  }
}

// xsettingsd owns the screen's settings selection once it publishes.
void XvfbServer::StartXSettings() {
  const std::filesystem::path file = folder() / "xsettingsd.conf";
  std::ofstream(file) << desktop_.xsettings << "\n";
  Launch launch;
  launch.argv = {VESKARO_E2E_XSETTINGSD, "-c", file.string()};
  launch.environment = {{"DISPLAY", display_}};
  launch.errors = folder() / "xsettingsd.log";
  xsettings_ = std::make_unique<ChildProcess>(launch);
  XDisplay x(display_);
  const ::Atom selection = x.Atom("_XSETTINGS_S0");
  // The selection gets an owner once xsettingsd publishes. The repeated Running check separates
  // "published" from "died before publishing".
  if (!WaitUntil([&] {
        return XGetSelectionOwner(x.get(), selection) != None || !xsettings_->Running();
      }) ||
      !xsettings_->Running()) {
    throw std::runtime_error("xsettingsd did not start on " + display_);
  }
}

void XvfbServer::StartOpenbox() {
  Launch launch;
  // An rc.xml is written only for a positive title font size; otherwise openbox runs without a
  // config file in its config folder.
  if (desktop_.titleFontSize > 0) {
    std::filesystem::create_directories(folder() / "config" / "openbox");
    const std::string size = std::to_string(desktop_.titleFontSize);
    std::ofstream(folder() / "config" / "openbox" / "rc.xml")
        << "<?xml version=\"1.0\"?>\n"
        << "<openbox_config xmlns=\"http://openbox.org/3.4/rc\"><theme>\n"
        << "<font place=\"ActiveWindow\"><size>" << size << "</size></font>\n"
        << "<font place=\"InactiveWindow\"><size>" << size << "</size></font>\n"
        << "</theme></openbox_config>\n";
  }
  launch.argv = {VESKARO_E2E_OPENBOX};
  // Its own cache and settings folders keep parallel managers apart.
  launch.environment = {{"DISPLAY", display_},
                        {"XDG_CACHE_HOME", (folder() / "cache").string()},
                        {"XDG_CONFIG_HOME", (folder() / "config").string()}};
  launch.errors = folder() / "openbox.log";
  openbox_ = std::make_unique<ChildProcess>(launch);
  XDisplay x(display_);
  // The same pattern as for xsettingsd: the wait ends on a live manager or on openbox's exit, and
  // an exit is a failure.
  if (!WaitUntil([&] { return ManagerRunning(x) || !openbox_->Running(); }) ||
      !openbox_->Running()) {
    throw std::runtime_error("openbox did not start on " + display_);
  }
}

void XvfbServer::EndOpenbox() {
  XDisplay x(display_);
  const std::optional<Window> check = CheckWindow(x);
  // Requires both a started openbox and a check window on the root.
  if (!openbox_ || !check) throw std::runtime_error("no openbox runs on " + display_);
  openbox_->Terminate();
  if (!openbox_->Wait(kPatience)) throw std::runtime_error("openbox did not end");
  // The server destroys a client's windows once it has read its end.
  if (!WaitUntil([&] { return !Exists(x, *check); })) {
    throw std::runtime_error("the server kept openbox's windows");
  }
  // The handle is cleared, so the destructor does not end openbox a second time.
  openbox_.reset();
}

}  // namespace veskaro::e2e
