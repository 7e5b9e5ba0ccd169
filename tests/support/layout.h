#pragma once

#include <string>

#include "tests/support/geometry.h"

// What the user is promised about the window, in the main window's client
// coordinates unless said otherwise.
namespace veskaro::e2e::layout {

inline constexpr char kTitle[] = "Veskaro 动画录制";
inline constexpr char kFatalCaption[] = "错误";
inline constexpr int kFatalExitCode = 255;  // -1 as the exit status shows it

// The fatal box's text, as it also goes to standard error.
inline std::string FatalText(const std::string& message) {
  return "运行时出错!\n\n错误信息：" + message + "\n";
}
inline std::string AllocationMessage(int bytes) {
  return "分配 " + std::to_string(bytes) + " 字节内存失败!";
}

inline constexpr Rect kCanvas{24, 24, 448, 336};
inline constexpr Rect kClear{128, 368, 72, 40};
inline constexpr Rect kPlay{256, 368, 72, 40};
// Where the invisible timer is declared: plain window background.
inline constexpr Rect kTimerSquare{400, 368, 26, 26};

// The outer rectangle, frame included, centred on a 1024 x 768 screen.
inline constexpr Rect kOuterOnScreen{261, 163, 502, 441};
// Copies of ui/window_look.h's, which the tests that include X's headers
// cannot include (X's Button1 and Button2 macros); window_look_test.cpp
// holds them equal. The client size where no window manager draws a frame,
// the frame assumed there, and the least client area the controls need.
inline constexpr int kUnframedWidth = 496, kUnframedHeight = 416;
struct FrameSides {
  int left, right, top, bottom;
};
inline constexpr FrameSides kAssumedFrame{3, 3, 22, 3};
inline constexpr int kControlsWidth = 472, kControlsHeight = 408;

constexpr Point Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

}  // namespace veskaro::e2e::layout
