#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/geometry.h"
#include "tests/support/image.h"
#include "tests/support/pen.h"
#include "tests/support/program_process.h"

namespace veskaro::e2e {

enum class Backend { X11, Wayland };
enum class Keys { Tab, ShiftTab, Space, Escape };

// One run of the program on a window system of its own, its main window
// shown, driven as a user drives it: what the accessibility tests that hold
// for every backend need of it.
class ProgramRun {
 public:
  virtual ~ProgramRun() = default;
  virtual ProgramProcess& program() = 0;
  virtual Pen& pen() = 0;
  virtual Image CaptureCanvas() = 0;
  // The client area where AT-SPI's screen coordinates put it.
  virtual Rect ClientOnScreen() = 0;
  virtual void Press(Keys keys) = 0;
  // Tab held down that long.
  virtual void HoldTab(std::chrono::milliseconds held) = 0;
};

// Throws when the main window never shows.
std::unique_ptr<ProgramRun> StartProgram(Backend backend, const Environment& environment);

}  // namespace veskaro::e2e
