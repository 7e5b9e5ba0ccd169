// The Wayland program at the integer scale of the output it is on: laid out
// and drawn at device resolution, not stretched by the compositor, also
// when the scale changes while it runs, keeping the drawing.
#include <gtest/gtest.h>

#include <optional>

#include "tests/e2e/wayland/wayland_fixture.h"

namespace veskaro::e2e {
namespace {

// The rows of device column `x` that are black between `top` and `bottom`:
// the first and how many, in one run.
struct Band {
  int first = -1, length = 0;
};
Band BlackRun(const Image& screen, int x, int top, int bottom) {
  Band run;
  for (int y = top; y < bottom; ++y) {
    if (screen.At({x, y}) != kBlack) continue;
    if (run.first < 0) run.first = y;
    ++run.length;
  }
  return run;
}

// A horizontal stroke on the canvas at logical height `y`, from x 100 to 300.
void HorizontalStroke(VirtualPointer& p, int y) {
  p.MoveTo(kCanvas.x + 100, kCanvas.y + y);
  p.Press();
  p.MoveTo(kCanvas.x + 300, kCanvas.y + y);
  p.Release();
}

// Draws a horizontal stroke at logical height `y` and, at scale 2, the
// band its pen leaves across the middle, once it shows; nothing if never.
std::optional<Band> DrawnBand(SwaySession& sway, int y) {
  HorizontalStroke(sway.pointer(), y);
  const int column = 2 * (kCanvas.x + 200), centre = 2 * (kCanvas.y + y);
  Band band;
  const bool shown = WaitUntil([&] {
    band = BlackRun(sway.Capture(), column, centre - 20, centre + 20);
    return band.length > 0;
  });
  if (!shown) return std::nullopt;
  return band;
}

// The focus mark on "clear" at scale 2, dotted in device pixels: every
// other device pixel of its top edge. A program drawing at scale 1 for the
// compositor to stretch would show dots two pixels wide.
bool CrispFocusMark(const Image& screen) {
  const Point start{2 * kClearFocusMark.x - 3, 2 * kClearFocusMark.y - 3};
  for (int i = 0; i < 20; ++i) {
    if ((screen.At({start.x + i, start.y}) == kBlack) != (i % 2 == 0)) return false;
  }
  return true;
}

TEST(WaylandScaleTest, AtScaleTwoTheWindowAndThePenAreDrawnAtDeviceResolution) {
  SwaySession sway(2);
  ProgramProcess program(VESKARO_E2E_PROGRAM, kNoX, WaylandForced(sway));
  ASSERT_TRUE(WaitUntil([&] {
    const Image s = sway.Capture();
    return s.At({2 * kClient.width - 1, 2 * kClient.height - 1}) == kFace &&
           s.At({2 * kCanvas.right() - 1, 2 * kCanvas.bottom() - 1}) == kWhite;
  })) << program.Errors();
  const std::optional<Band> band = DrawnBand(sway, 100);
  ASSERT_TRUE(band) << "the stroke never showed";
  EXPECT_EQ(band->length, 8) << "the pen is not four logical pixels wide";
  EXPECT_TRUE(CrispFocusMark(sway.Capture()));
  // The 64-pixel hand at buffer scale 2: its own pixels, not the 32 one's
  // stretched.
  const Point at{kCanvas.x + 200, kCanvas.y + 200};
  sway.pointer().MoveTo(at.x, at.y);
  EXPECT_TRUE(WaitUntil([&] {
    return ShowsHand(sway.CaptureWithPointer(), {2 * at.x + 1, 2 * at.y + 1}, kWhite,
                     art::kHands[1]);
  }));
  sway.Keys({"-k", "Escape"});
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(program.Errors(), "");
}

// Drawn at scale 1, then the output goes to scale 2: the window grows to
// twice its device size with the old stroke stretched, and a new stroke is
// drawn crisp at the new scale.
TEST(WaylandScaleTest, ScaleChangeWhileRunningKeepsTheDrawingAndDrawsCrispAfter) {
  SwaySession sway(1);
  ProgramProcess program(VESKARO_E2E_PROGRAM, kNoX, WaylandForced(sway));
  ASSERT_TRUE(WaitUntil([&] {
    return sway.Command("[app_id=\"^veskaro$\"] nop") &&
           sway.Capture().All(kWhite, kCanvas);
  })) << program.Errors();
  HorizontalStroke(sway.pointer(), 50);
  ASSERT_TRUE(WaitUntil([&] {
    return sway.Capture().At({kCanvas.x + 200, kCanvas.y + 50}) == kBlack;
  }));
  ASSERT_TRUE(sway.Command("output HEADLESS-1 resolution 2048x1536 scale 2"));
  ASSERT_TRUE(WaitUntil([&] {
    const Image s = sway.Capture();
    return s.width() == 2048 &&
           s.At({2 * kClient.width - 1, 2 * kClient.height - 1}) == kFace;
  })) << "the window was not laid out again at scale 2";
  const Band old = BlackRun(sway.Capture(), 2 * (kCanvas.x + 200), 2 * kCanvas.y,
                            2 * (kCanvas.y + 80));
  EXPECT_EQ(old.length, 8) << "the old stroke, stretched, is twice as thick";
  const std::optional<Band> band = DrawnBand(sway, 150);
  ASSERT_TRUE(band) << "the stroke never showed";
  EXPECT_EQ(band->length, 8);
  EXPECT_TRUE(CrispFocusMark(sway.Capture())) << "the buttons are stretched, not crisp";
  sway.Keys({"-k", "Escape"});
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(program.Errors(), "");
}

}  // namespace
}  // namespace veskaro::e2e
