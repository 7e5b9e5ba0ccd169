#pragma once

namespace veskaro::bench {

// A pixel on the screen or on a canvas; free of X, so that the Win32 floors
// share it.
struct Point {
  int x, y;
};

}  // namespace veskaro::bench
