// The Wayland program at the integer scale of the output it is on: laid out
// and drawn at device resolution, not stretched by the compositor, also
// when the scale changes while it runs, keeping the drawing.
#include <gtest/gtest.h>

#include <algorithm>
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

// Whether the part of the screen is made of 2 × 2 blocks of one colour
// each, on one grid or another: a picture stretched to twice its size.
bool Stretched(const Image& screen, const Rect& area) {
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      bool blocks = true;
      for (int y = area.y + dy; y + 1 < area.bottom() && blocks; y += 2) {
        for (int x = area.x + dx; x + 1 < area.right() && blocks; x += 2) {
          const Rgb c = screen.At({x, y});
          blocks = screen.At({x + 1, y}) == c && screen.At({x, y + 1}) == c &&
                   screen.At({x + 1, y + 1}) == c;
        }
      }
      if (blocks) return true;
    }
  }
  return false;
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
  // Beside the canvas the theme's arrow at twice its size, not stretched:
  // where the screen with the pointer differs from the screen without.
  const Point face{40, 370};
  const Image without = sway.Capture();
  sway.pointer().MoveTo(face.x, face.y);
  Rect arrow;
  ASSERT_TRUE(WaitUntil([&] {
    const Image with = sway.CaptureWithPointer();
    int left = 2 * face.x, top = 2 * face.y, right = left, bottom = top;
    for (int y = 2 * face.y - 60; y < 2 * face.y + 100; ++y) {
      for (int x = 2 * face.x - 60; x < 2 * face.x + 100; ++x) {
        if (with.At({x, y}) == without.At({x, y})) continue;
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
      }
    }
    arrow = {left, top, right - left, bottom - top};
    return arrow.width > 10 &&
           !ShowsHand(with, {2 * face.x + 1, 2 * face.y + 1}, kFace, art::kHands[1]);
  })) << "no arrow showed beside the canvas";
  EXPECT_FALSE(Stretched(sway.CaptureWithPointer(), arrow)) << "the arrow is stretched";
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
