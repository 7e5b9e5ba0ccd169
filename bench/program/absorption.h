#pragma once

#include <string>
#include <vector>

#include "layout.h"
#include "screen.h"

namespace veskaro::bench {

struct Absorption {
  double movesPerSecond;
  // CPU milliseconds per 1000 moves, of the X server (if its pid is known)
  // and of the client: shares of the work that a loaded machine leaves alone.
  double serverCpu, clientCpu;
};

// Pointer moves per second that the client started with `argv` takes in
// while one stroke is held over its canvas: from the first move
// sent until its answer to the last one shows on the screen.
Absorption MeasureAbsorption(const Screen& screen, const std::vector<std::string>& argv,
                             long moves);

}  // namespace veskaro::bench
