// A stroke whose moves come as fast as the compositor can send them: sway
// cuts off a client whose socket fills, so the program must keep up with
// the flood or lose its recording with its connection.
#include <gtest/gtest.h>

#include "tests/e2e/wayland/wayland_fixture.h"

namespace veskaro::e2e {
namespace {

constexpr int kFloodMoves = 20'000;
// The test's own socket to sway must not fill either; a round trip with
// sway paces the moves only by sway, never by the program.
constexpr int kMovesPerSync = 256;

// A zigzag along a band of the canvas and back, over and over: every piece
// after the first two passes lies on pixels already drawn, so that a replay,
// a piece every few milliseconds, is back to the whole drawing in seconds.
Point FloodPoint(int i) {
  const int along = i % 200 < 100 ? i % 200 : 200 - i % 200;
  return {kCanvas.x + 100 + along, kCanvas.y + 100 + (i % 2) * 4};
}

TEST_F(WaylandProgramTest, UnpacedFloodOfMovesInOneStrokeIsDrawnAndRecorded) {
  Start();
  VirtualPointer& p = sway_.pointer();
  p.MoveTo(FloodPoint(0).x, FloodPoint(0).y);
  p.Press();
  for (int i = 1; i <= kFloodMoves; ++i) {
    p.SendMoveTo(FloodPoint(i).x, FloodPoint(i).y);
    if (i % kMovesPerSync == 0) p.Sync();
  }
  p.Release();
  ASSERT_NO_FATAL_FAILURE(Sync()) << program_->Errors();
  ASSERT_TRUE(program_->Running()) << program_->Errors();
  const Image drawing = CanvasOf(sway_.Capture());
  for (const int x : {100, 150, 200}) {
    EXPECT_EQ(drawing.At({x, 102}), kBlack) << "no stroke at x " << x;
  }
  EXPECT_EQ(drawing.At({150, 120}), kWhite) << "the stroke reached beyond its band";
  ClickAt(kPlay);
  ExpectReplayOf(drawing);
  Close();
}

}  // namespace
}  // namespace veskaro::e2e
