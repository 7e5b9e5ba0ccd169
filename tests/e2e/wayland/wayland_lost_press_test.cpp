// A drag whose release sway never delivers ends where it was lost: moves
// with the button up draw nothing, and the recording holds only what was
// drawn with the button down.
#include <gtest/gtest.h>

#include "tests/e2e/wayland/wayland_fixture.h"

namespace veskaro::e2e {
namespace {

Point OnCanvas(int x, int y) { return {kCanvas.x + x, kCanvas.y + y}; }

// Pressed at canvas (100, 100) and dragged right to (200, 100) in many
// pieces: a replay long enough to be seen.
void Drag(VirtualPointer& p) {
  p.MoveTo(OnCanvas(100, 100).x, OnCanvas(100, 100).y);
  p.Press();
  for (int x = 104; x <= 200; x += 4) p.MoveTo(OnCanvas(x, 100).x, OnCanvas(x, 100).y);
}

// Across the canvas below the drag, with the button up.
void Hover(VirtualPointer& p) {
  for (int x = 100; x <= 300; x += 20) p.MoveTo(OnCanvas(x, 250).x, OnCanvas(x, 250).y);
}

// A release that the window gets beside the canvas is no release on it: the
// stroke goes on from its last place on the canvas when the pointer comes
// back, button up or down, as with the other window systems. Only a
// release that never comes ends the stroke.
TEST_F(WaylandProgramTest, StrokeReleasedBesideTheCanvasGoesOnWhereThePointerComesBack) {
  Start();
  VirtualPointer& p = sway_.pointer();
  Drag(p);
  p.MoveTo(OnCanvas(700, 100).x, OnCanvas(700, 100).y);
  p.Release();
  Hover(p);
  Sync();
  EXPECT_EQ(CanvasAt(150, 100), kBlack) << "the drag was not drawn";
  EXPECT_EQ(CanvasAt(150, 175), kBlack) << "the way back was not joined to the drag";
  EXPECT_EQ(CanvasAt(200, 250), kBlack) << "the hover did not go on with the stroke";
  const Image drawing = CanvasOf(sway_.Capture());
  ClickAt(kPlay);
  ExpectReplayOf(drawing);
  Close();
}

// Quirk: sway lets go of a held button's pointer when the output's scale
// changes, with a leave and no release.
TEST_F(WaylandProgramTest, DragCutByAScaleChangeEndsAndAHoverDrawsNothing) {
  Start();
  VirtualPointer& p = sway_.pointer();
  Drag(p);
  ASSERT_TRUE(sway_.Command("output HEADLESS-1 scale 2"));
  p.SetLayout(SwaySession::kWidth / 2, SwaySession::kHeight / 2);
  p.Release();
  ASSERT_TRUE(sway_.Command("output HEADLESS-1 scale 1"));
  p.SetLayout(SwaySession::kWidth, SwaySession::kHeight);
  ASSERT_TRUE(WaitUntil([&] {
    return CanvasAt(150, 100) == kBlack && CanvasAt(0, 0) == kWhite;
  })) << "the drag does not show at scale 1 again";
  const Image drawing = CanvasOf(sway_.Capture());
  Hover(p);
  Sync();
  EXPECT_EQ(CanvasAt(200, 250), kWhite) << "the hover drew";
  EXPECT_EQ(CanvasOf(sway_.Capture()).Differences(drawing), 0);
  ClickAt(kPlay);
  ExpectReplayOf(drawing);
  Close();
}

// The seat loses its pointer with the button held, and gets a new one.
TEST_F(WaylandProgramTest, DragOfAnUnpluggedPointerEndsAndANewOneDrawsNothing) {
  Start();
  VirtualPointer& p = sway_.pointer();
  Drag(p);
  sway_.UnplugPointer();
  sway_.PlugPointer();
  Hover(sway_.pointer());
  Sync();
  EXPECT_EQ(CanvasAt(150, 100), kBlack) << "the drag was not drawn";
  EXPECT_EQ(CanvasAt(200, 250), kWhite) << "the new pointer's hover drew";
  EXPECT_EQ(CanvasAt(200, 175), kWhite) << "the hover was joined to the drag";
  const Image drawing = CanvasOf(sway_.Capture());
  ClickAt(kPlay);
  ExpectReplayOf(drawing);
  Close();
}

}  // namespace
}  // namespace veskaro::e2e
