/*
 * Runs the program on its own Xvfb server, seen through a test connection. The members are built
 * in declaration order, so the server, connection, XTEST input and map watch all exist before the
 * optional beforeStart hook runs and the program is launched. WaitForMainWindow has to come before
 * anything that uses main_. Logical layout coordinates become device pixels through Scaled (dpi /
 * 96), and then screen pixels through the client area's current root position.
 */
#include "tests/support/session.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "tests/support/image.h"
#include "tests/support/layout.h"
#include "tests/support/wait.h"
#include "tests/support/x_windows.h"

namespace veskaro::e2e {

namespace {

// Build::Faults selects the faults program path; every other value selects the ordinary one.
const char* ProgramPath(Build build) {
  return build == Build::Faults ? VESKARO_E2E_FAULTS_PROGRAM : VESKARO_E2E_PROGRAM;
}

std::vector<Window> Viewable(const XDisplay& x, const std::vector<Window>& windows) {
  std::vector<Window> shown;
  for (const Window w : windows) {
    if (IsShown(x, w)) shown.push_back(w);
  }
  return shown;
}

}  // namespace

// watch_ is built before program_ exists, so MappedTopLevels also sees the program's first
// windows.
Session::Session(const SessionOptions& options)
    : dpi_(options.dpi),
      server_(options.manager, options.desktop),
      x_(server_.display()),
      input_(x_),
      watch_(x_) {
  if (options.beforeStart) options.beforeStart(server_, x_);
  program_ = std::make_unique<ProgramProcess>(ProgramPath(options.build),
                                              server_.display(), options.environment);
}

Window Session::WaitForWindowTitled(const std::string& title) {
  std::vector<Window> shown;
  const bool found = WaitUntil([&] {
    shown = Viewable(x_, FindWindowsByTitle(x_, title));
    // The wait ends early if the program exits, so a crash does not cost the full kPatience.
    return !shown.empty() || !program_->Running();
  });
  // `found` can be true with nothing shown only when the program ended; the message then says so.
  if (!found || shown.empty()) {
    throw std::runtime_error("no viewable window titled \"" + title + "\" appeared" +
                             (program_->Running() ? "" : "; the program has ended"));
  }
  // With several matches, the first in tree order is taken.
  return shown.front();
}

void Session::WaitForMainWindow() {
  main_ = WaitForWindowTitled(layout::kTitle);
  if (!WaitUntil([&] { return CaptureCanvas().All(kWhite); })) {
    throw std::runtime_error("the canvas never showed all white");
  }
  // Each wait runs only after the previous one succeeded: window, then white canvas, then focus,
  // then focus mark.
  if (!WaitUntil([&] { return HasKeyboardFocus(x_, main_); })) {
    throw std::runtime_error("the main window never got the keyboard");
  }
  // The server gives the focus before the program has painted its answer,
  // the focus mark on the first button of the tab cycle: a test that
  // compares pictures from here on must not see it arrive.
  const Point mark =
      FromClient({Scaled(layout::kClear.x) + 3, Scaled(layout::kClear.y) + 3});
  if (!WaitUntil([&] {
        return Capture(x_, {mark.x, mark.y, 1, 1}).At({0, 0}) == kBlack;
      })) {
    throw std::runtime_error("the focus mark never showed on \"clear\"");
  }
}

Rect Session::ClientOnScreen() {
  const std::optional<Rect> client = RootRect(x_, main_);
  if (!client) throw std::runtime_error("the main window is gone");
  return *client;
}

Point Session::FromClient(Point p) {
  const Rect client = ClientOnScreen();
  return {client.x + p.x, client.y + p.y};
}

int Session::Scaled(int logical) const {
  // For example, at dpi 144 a logical 5 becomes 7.5 and rounds to 8, and -5 becomes -8.
  const double device = logical * dpi_ / 96;
  return static_cast<int>(device < 0 ? std::ceil(device - 0.5)
                                     : std::floor(device + 0.5));
}

// The canvas origin and the point are scaled separately, so a point starts on the first device
// pixel of its span. At dpi 144, x = 1 gives Scaled(1) = round(1.5) = 2.
Point Session::FromCanvas(Point p) {
  return FromClient(
      {Scaled(layout::kCanvas.x) + Scaled(p.x), Scaled(layout::kCanvas.y) + Scaled(p.y)});
}

Rect Session::CanvasOnScreen() {
  const Point origin = FromCanvas({0, 0});
  return {origin.x, origin.y, Scaled(layout::kCanvas.width),
          Scaled(layout::kCanvas.height)};
}

Image Session::CaptureScreen() {
  return Capture(x_, {0, 0, server_.width(), server_.height()});
}

void Session::ClickAt(Point client) {
  input_.MoveTo(FromClient(client));
  input_.Press();
  input_.Release();
}

std::optional<int> Session::CloseAsUser() {
  // When the program has already ended or no main window is known, nothing is sent and only the
  // exit is awaited.
  if (program_->Running() && main_ != None) SendDeleteWindow(x_, main_);
  return program_->WaitForExit();
}

void Session::SaveEvidence(const std::filesystem::path& screenshot) {
  std::filesystem::create_directories(screenshot.parent_path());
  CaptureScreen().SavePpm(screenshot);
  std::cout << "screenshot: " << screenshot.string() << "\n";
  std::cout << "the program's standard error:\n" << program_->Errors() << "\n";
}

}  // namespace veskaro::e2e
