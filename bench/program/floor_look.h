#pragma once

// The program's size and look as the floors copy them: the floors, and
// the benchmarks that include them beside X's headers, cannot include
// ui/window_look.h (X's Button1 and Button2 macros clash with the declared
// window's names). tests/unit/window_look_test.cpp holds these equal to the
// program's.
namespace veskaro::bench {

// The client size where no window manager draws a frame.
inline constexpr int kFloorWidth = 496, kFloorHeight = 416;

// Every caption, in declaration order.
inline constexpr char kFloorCaptions[] = "playclear";
// The size at scale 1 of the captions' font.
inline constexpr double kFloorTextPixels = 12;

}  // namespace veskaro::bench
