#pragma once

#include <memory>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace veskaro::e2e {

enum class WindowManager { Absent, Openbox };

// The screen and the desktop's settings, in place before the program starts.
struct Desktop {
  int width = 1024, height = 768;
  std::string resources;  // loaded with xrdb when not empty, e.g. "Xft.dpi: 192"
  std::string xsettings;  // an xsettingsd configuration, run when not empty
  int titleFontSize = 0;  // openbox's title font in points, when not 0: tall titles
};

// A private Xvfb on a display of its own (1024 x 768 x 24 unless told), so
// that tests can run side by side; optionally with openbox managing it. It
// keeps its resources when the last client leaves (-noreset).
class XvfbServer {
 public:
  explicit XvfbServer(WindowManager manager = WindowManager::Absent,
                      const Desktop& desktop = {});
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // ":N", for DISPLAY.
  const std::string& display() const { return display_; }
  const std::filesystem::path& folder() const { return folder_.path(); }

  static constexpr int kWidth = 1024, kHeight = 768;
  int width() const { return desktop_.width; }
  int height() const { return desktop_.height; }

  // Ends the server at once (SIGKILL), as a crash would. Every connection
  // of the test to it must be closed first: Xlib ends a process whose
  // server is lost.
  void Kill() { server_->Kill(); }

  // Starts openbox and waits until it runs: with the server, or later on a
  // display where none runs.
  void StartOpenbox();
  // Ends openbox with SIGTERM, as a user would, and waits until the server
  // has let go of its connection; the properties it left on the root stay.
  void EndOpenbox();

 private:
  void StartServer();
  void LoadResources();
  void StartXSettings();

  Desktop desktop_;
  TempDir folder_;
  std::string display_;
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> openbox_;
  std::unique_ptr<ChildProcess> xsettings_;
};

}  // namespace veskaro::e2e
