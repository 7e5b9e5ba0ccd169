#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/image.h"
#include "tests/support/input.h"
#include "tests/support/map_watch.h"
#include "tests/support/program_process.h"
#include "tests/support/x_display.h"
#include "tests/support/xvfb_server.h"

namespace veskaro::e2e {

enum class Build { Ordinary, Faults };  // veskaro or veskaro-faults

struct SessionOptions {
  WindowManager manager = WindowManager::Absent;
  Build build = Build::Ordinary;
  Environment environment = {};
  Desktop desktop = {};
  // The DPI the program is expected to take from the desktop: canvas points
  // and places are scaled by dpi / 96 to find them on the screen.
  double dpi = 96;
  // What happens on the display once the test's own connection is open and
  // before the program starts (a window manager ends, a client leaves traces).
  std::function<void(XvfbServer&, XDisplay&)> beforeStart = {};
};

// One run of the program on its own X server, seen from a test client that
// watches the screen and types and clicks through XTEST.
class Session {
 public:
  explicit Session(const SessionOptions& options = {});

  XDisplay& x() { return x_; }
  Input& input() { return input_; }
  ProgramProcess& program() { return *program_; }
  // The top-level windows mapped since just before the program started.
  const std::vector<Window>& MappedTopLevels() { return watch_.Mapped(); }
  XvfbServer& server() { return server_; }

  // Waits for the program's viewable main window, its canvas painted white
  // and the keyboard given to it; throws if that never comes.
  void WaitForMainWindow();
  // A viewable top-level window with the title, once one is there; throws if
  // none comes.
  Window WaitForWindowTitled(const std::string& title);

  Window mainWindow() const { return main_; }
  // round(logical × dpi / 96), halves away from zero: device pixels.
  int Scaled(int logical) const;
  // The main window's client area on the screen, read afresh.
  Rect ClientOnScreen();
  // From the client area's (device pixels) or the canvas's (logical) coordinates
  // to the screen's; a canvas point lands on the first device pixel of its span.
  Point FromClient(Point p);
  Point FromCanvas(Point p);
  Rect CanvasOnScreen();

  Image CaptureCanvas() { return Capture(x_, CanvasOnScreen()); }
  Image CaptureClient() { return Capture(x_, ClientOnScreen()); }
  Image CaptureScreen();

  // Moves to the point of the client area and clicks there.
  void ClickAt(Point client);

  // Sends the close request to the main window, as the close box does,
  // unless the program has ended already; then the exit code as
  // ProgramProcess::WaitForExit gives it.
  std::optional<int> CloseAsUser();

  // A screenshot and the program's error output, for a person to look at.
  void SaveEvidence(const std::filesystem::path& screenshot);

 private:
  double dpi_;
  XvfbServer server_;
  XDisplay x_;
  Input input_;
  MapWatch watch_;
  std::unique_ptr<ProgramProcess> program_;
  Window main_ = None;
};

}  // namespace veskaro::e2e
