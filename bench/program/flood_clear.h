#pragma once

#include <string>
#include <vector>

#include "screen.h"

namespace veskaro::bench {

// Milliseconds from the end of a flood of `moves` pointer moves in one
// stroke (the server has made the last one) until a click on "clear", sent
// right after, shows as the wiped canvas.
double MeasureClearAfterFlood(const Screen& screen, const std::vector<std::string>& argv,
                              long moves);

}  // namespace veskaro::bench
