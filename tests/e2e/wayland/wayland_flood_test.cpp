// A stroke whose moves come as fast as the compositor can send them, on a
// busy machine: sway cuts off a client whose socket fills, so the program
// must keep reading whatever else it is doing, or lose its recording with
// its connection. Moves that pile up meanwhile are merged, as on X11: only
// the newest position of a run is sure to be drawn.
#include <gtest/gtest.h>

#include "tests/e2e/harness/named_case.h"
#include "tests/e2e/wayland/wayland_fixture.h"
#include "tests/support/cpu_load.h"

namespace veskaro::e2e {
namespace {

// The test's own socket to sway must not fill either; a round trip with
// sway paces the moves only by sway, never by the program.
constexpr int kMovesPerSync = 256;
// Twice as many spinners as the machine's two cores.
constexpr int kSpinners = 4;

// In canvas pixels: the line drawn first, along which the flood then goes
// back and forth, and the point its last move goes to, beyond the line's end.
constexpr Point kLineStart{100, 102}, kLineEnd{200, 102}, kSentinel{250, 102};
// The part of the canvas where whatever the moves merge into lies on the
// line: left of where the line's round end meets the piece to the sentinel.
constexpr Rect kOnTheLine{kLineStart.x - 10, kLineStart.y - 10,
                          kLineEnd.x - 4 - (kLineStart.x - 10), 20};

Point OnScreen(Point canvas) { return {kCanvas.x + canvas.x, kCanvas.y + canvas.y}; }

// Back and forth along the line, a pixel a move, never twice in a row at
// one place, so that each is a motion event of its own.
Point FloodPoint(int i) {
  const int span = kLineEnd.x - kLineStart.x;
  const int along = i % (2 * span) < span ? i % (2 * span) : 2 * span - i % (2 * span);
  return {kLineStart.x + along, kLineStart.y};
}

Image Cropped(const Image& image, const Rect& part) {
  std::vector<Rgb> pixels;
  for (int y = part.y; y < part.bottom(); ++y) {
    for (int x = part.x; x < part.right(); ++x) pixels.push_back(image.At({x, y}));
  }
  return Image(part, std::move(pixels));
}

struct FloodCase : NamedCase {
  int moves;
};

// First, so that the spinners run from before sway starts until it has
// ended.
class Loaded {
 protected:
  CpuLoad load_{kSpinners};
};

class WaylandFloodTest : public Loaded,
                         public WaylandProgramTest,
                         public ::testing::WithParamInterface<FloodCase> {};

TEST_P(WaylandFloodTest, UnpacedFloodOfMovesInOneStrokeIsDrawnAndRecorded) {
  Start();
  VirtualPointer& p = sway_.pointer();
  // The line first, as dashes a pixel long, each a stroke of its own:
  // presses are never merged, so its replay takes a while and is seen under
  // way. The clock moves past a double click's time between presses.
  for (int x = kLineStart.x; x < kLineEnd.x; ++x) {
    const Point from = OnScreen({x, kLineStart.y}), to = OnScreen({x + 1, kLineStart.y});
    p.MoveTo(from.x, from.y);
    p.Press();
    p.MoveTo(to.x, to.y);
    p.Release();
    p.Wait(1000);
  }
  ASSERT_NO_FATAL_FAILURE(Sync()) << program_->Errors();
  const Image line = CanvasOf(sway_.Capture());
  ASSERT_EQ(line.At(kLineEnd), kBlack) << "the line was not drawn";

  const Point start = OnScreen(kLineStart);
  p.MoveTo(start.x, start.y);
  p.Press();
  for (int i = 1; i <= GetParam().moves; ++i) {
    const Point at = OnScreen(FloodPoint(i));
    p.SendMoveTo(at.x, at.y);
    if (i % kMovesPerSync == 0) p.Sync();
  }
  const Point sentinel = OnScreen(kSentinel);
  p.SendMoveTo(sentinel.x, sentinel.y);
  p.Release();
  ASSERT_NO_FATAL_FAILURE(Sync()) << program_->Errors();
  ASSERT_TRUE(program_->Running()) << program_->Errors();

  const Image drawing = CanvasOf(sway_.Capture());
  line.SavePpm("/tmp/drain-line.ppm");
  drawing.SavePpm("/tmp/drain-drawing.ppm");
  EXPECT_EQ(drawing.At(kSentinel), kBlack) << "the flood's last move was not drawn";
  EXPECT_EQ(drawing.At({kSentinel.x + 8, kSentinel.y}), kWhite)
      << "the stroke went beyond its last move";
  EXPECT_EQ(drawing.Differences(line, kOnTheLine), 0)
      << "a move of the flood was drawn off its line";
  EXPECT_EQ(drawing.Differences(line, {0, 0, kCanvas.width, kOnTheLine.y}), 0)
      << "the stroke reached above its line";
  EXPECT_EQ(drawing.Differences(line, {0, kOnTheLine.bottom(), kCanvas.width,
                                       kCanvas.height - kOnTheLine.bottom()}),
            0)
      << "the stroke reached below its line";
  // The replay is back on the line with its first piece, and stays there
  // through the flood's pieces; the one to the sentinel comes last.
  ClickAt(kPlay);
  const ReplaySeen seen =
      WatchReplay([this] { return Cropped(CanvasOf(sway_.Capture()), kOnTheLine); },
                  Cropped(line, kOnTheLine));
  EXPECT_EQ(seen.Fault(), "");
  Close();
}

INSTANTIATE_TEST_SUITE_P(Floods, WaylandFloodTest,
                         ::testing::Values(FloodCase{{"Moves20000"}, 20'000},
                                           FloodCase{{"Moves100000"}, 100'000}),
                         CaseName());

}  // namespace
}  // namespace veskaro::e2e
