#pragma once

#include <vector>

#include "point.h"
#include "sway_screen_copy.h"
#include "tests/e2e/wayland/virtual_pointer.h"

namespace veskaro::bench {

// The pacing path on a sway session, where the canvas's top-left corner is
// at `canvas` of the layout; `screen` copies a box holding the whole path.

// Waits until the canvas shows white where the path's pieces go, the
// pointer moved off it first: until the window is in place, which sway's
// rules make it only after it maps.
void WaitForBlankCanvas(e2e::VirtualPointer& pointer, ScreenCopy& screen, Point canvas,
                        int pieces);

// Draws a stroke of `segments` pieces along the zigzag with the pointer and
// checks that each piece shows, the pointer moved off the canvas first (its
// picture is part of what sway copies).
void DrawPathOnSway(e2e::VirtualPointer& pointer, ScreenCopy& screen, Point canvas,
                    int segments);

// Clicks at `at`, waits for the canvas to be wiped, and returns the moment
// at which sway committed the first frame that showed each of the first
// `pieces` pieces of the zigzag again.
std::vector<double> WatchReplayOnSway(e2e::VirtualPointer& pointer, ScreenCopy& screen,
                                      Point canvas, int pieces, Point at);

}  // namespace veskaro::bench
