#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "recorder/memory.h"
#include "recorder/screen_port.h"
#include "ui/event_dispatcher.h"

namespace veskaro {

// What the start-up, the event loop and the shut-down need from a windowing
// backend. The backend is the screen port too: it hands each call straight
// to the canvas or the timer once they exist.
class Platform : public ScreenPort {
 public:
  // The main window, hidden, with its controls, which raise their events
  // through `events`. False when any of them cannot be made.
  virtual bool CreateMainWindow(EventDispatcher& events) = 0;
  // Handles every notification already waiting, without blocking.
  virtual void ProcessPendingNotifications() = 0;
  virtual void ShowMainWindow() = 0;
  // Runs until the main window is gone; returns the quit code, or
  // kLostWindowSystemExitCode when the window system went away first.
  virtual int RunEventLoop() = 0;
  // A modal box with one OK button; returns when the user dismisses it.
  virtual void ShowFatalBox(std::string_view caption, std::string_view text) = 0;
  // The records of the program's windows.
  virtual void ReleaseWindowRecords() noexcept = 0;
  // Everything else the windowing layer holds.
  virtual void ReleaseResources() noexcept = 0;
  [[noreturn]] virtual void ExitProcess(int code) = 0;

 public:
  virtual ~Platform() = default;
};

// The exit code when no window system can be reached at start, or the one
// in use goes away while the program runs: the display server's fault, not
// the program's (whose fatal errors end it with -1).
inline constexpr int kLostWindowSystemExitCode = 1;

// What a backend's factory gives: its platform with the windowing layer up,
// or, when that layer cannot start, no platform and why, as lines for the
// error output.
struct PlatformStart {
  std::unique_ptr<Platform> platform;
  std::string failure;
};

}  // namespace veskaro
