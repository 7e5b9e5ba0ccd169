#include "flood_clear.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "child.h"
#include "clock.h"
#include "strokes.h"

namespace veskaro::bench {

namespace {

// Waits until the pixel turns white; the moment it was seen, or a negative
// number if `deadlineMs` passes first.
double WaitForWhite(const Screen& screen, Point p, double deadlineMs) {
  for (;;) {
    if (screen.PixelAt(p) == 0xFFFFFF) return NowMs();
    if (NowMs() > deadlineMs) return -1;
    usleep(200);
  }
}

[[noreturn]] void Fail(const std::string& program, const char* what) {
  std::fprintf(stderr, "bench: %s %s\n", program.c_str(), what);
  std::exit(2);
}

}  // namespace

double MeasureClearAfterFlood(const Screen& screen, const std::vector<std::string>& argv,
                              long moves) {
  WaitForNoCanvas(screen);
  Child child(argv);
  const Layout layout = WaitForCanvas(screen, NowMs() + 30'000);
  Flood(screen, layout, moves, false);
  screen.Release();
  screen.Sync();
  const double flooded = NowMs();
  screen.Click(Centre(layout.clearButton()));
  // The press's dot shows once the flood's start is handled; the clear
  // wipes it and the line to the sentinel, which come before the click.
  const Point dot = FloodPoint(layout, 0);
  const Point sentinel = layout.OnCanvas(kSentinel.x, kSentinel.y);
  if (WaitForBlack(screen, dot, flooded + 300'000) < 0) Fail(argv[0], "drew no stroke");
  if (WaitForWhite(screen, dot, flooded + 300'000) < 0 ||
      WaitForWhite(screen, sentinel, flooded + 300'000) < 0) {
    Fail(argv[0], "never wiped the canvas after the flood");
  }
  const double wiped = NowMs();
  child.Stop();
  return wiped - flooded;
}

}  // namespace veskaro::bench
