// The Wayland program at the integer scale of the output it is on: laid out
// and drawn at device resolution, not stretched by the compositor, also
// when the scale changes while it runs, keeping the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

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

// A horizontal stroke on the canvas at logical height `y`, from x 100 to
// 300, of a window whose left edge is at layout x `left`.
void HorizontalStroke(VirtualPointer& p, int y, int left = 0) {
  p.MoveTo(left + kCanvas.x + 100, kCanvas.y + y);
  p.Press();
  p.MoveTo(left + kCanvas.x + 300, kCanvas.y + y);
  p.Release();
}

// The band a stroke at logical height `y` leaves across the canvas's
// middle, in what `capture` gives at `scale` with the window at its
// top-left corner, once it shows; nothing if never.
template <typename Capture>
std::optional<Band> ShownBand(Capture capture, int y, int scale) {
  const int column = scale * (kCanvas.x + 200), centre = scale * (kCanvas.y + y);
  Band band;
  const bool shown = WaitUntil([&] {
    band = BlackRun(capture(), column, centre - 10 * scale, centre + 10 * scale);
    return band.length > 0;
  });
  if (!shown) return std::nullopt;
  return band;
}

// Draws a horizontal stroke at logical height `y` on a single output at
// `scale` and gives the band its pen leaves.
std::optional<Band> DrawnBand(SwaySession& sway, int y, int scale) {
  HorizontalStroke(sway.pointer(), y);
  return ShownBand([&] { return sway.Capture(); }, y, scale);
}

// The focus mark on "clear" at `scale`, dotted in device pixels: every
// other device pixel of its top edge, with the window's client area at
// device `window`. A program drawing at a lower scale for the compositor
// to stretch would show longer dots.
bool CrispFocusMark(const Image& screen, int scale, Point window = {0, 0}) {
  const Point start{window.x + scale * (kClearFocusMark.x - 3) + 3,
                    window.y + scale * (kClearFocusMark.y - 3) + 3};
  for (int i = 0; i < 20; ++i) {
    if ((screen.At({start.x + i, start.y}) == kBlack) != (i % 2 == 0)) return false;
  }
  return true;
}

// Whether the part of the screen is made of `factor` × `factor` blocks of
// one colour each, on one grid or another: a picture stretched that much.
bool Stretched(const Image& screen, const Rect& area, int factor) {
  for (int dy = 0; dy < factor; ++dy) {
    for (int dx = 0; dx < factor; ++dx) {
      bool blocks = true;
      for (int y = area.y + dy; y + factor <= area.bottom() && blocks; y += factor) {
        for (int x = area.x + dx; x + factor <= area.right() && blocks; x += factor) {
          const Rgb c = screen.At({x, y});
          for (int i = 0; i < factor * factor && blocks; ++i) {
            blocks = screen.At({x + i % factor, y + i / factor}) == c;
          }
        }
      }
      if (blocks) return true;
    }
  }
  return false;
}

// The hand expected at an output's scale: one of the program's own, each of
// its pixels `magnified` times, 32 logical pixels square.
struct ScaleCase {
  int scale;
  art::HandImage hand;
  int magnified;
  friend void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << "scale " << c.scale;
  }
};

class WaylandIntegerScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(WaylandIntegerScaleTest, TheWindowThePenAndThePointersAreDrawnAtDeviceResolution) {
  const int k = GetParam().scale;
  SwaySession sway(k);
  ProgramProcess program(VESKARO_E2E_PROGRAM, kNoX, WaylandForced(sway));
  ASSERT_TRUE(WaitUntil([&] {
    const Image s = sway.Capture();
    return s.At({k * kClient.width - 1, k * kClient.height - 1}) == kFace &&
           s.At({k * kCanvas.right() - 1, k * kCanvas.bottom() - 1}) == kWhite;
  })) << program.Errors();
  const std::optional<Band> band = DrawnBand(sway, 100, k);
  ASSERT_TRUE(band) << "the stroke never showed";
  EXPECT_EQ(band->length, 4 * k) << "the pen is not four logical pixels wide";
  EXPECT_TRUE(CrispFocusMark(sway.Capture(), k));
  // The hand at the output's scale from the program's own pixels, not a
  // smaller one's stretched by the compositor, which blurs or blocks it.
  const Point at{kCanvas.x + 200, kCanvas.y + 200};
  sway.pointer().MoveTo(at.x, at.y);
  EXPECT_TRUE(WaitUntil([&] {
    return ShowsHand(sway.CaptureWithPointer(), {k * at.x + k / 2, k * at.y + k / 2},
                     kWhite, GetParam().hand, GetParam().magnified);
  }));
  // Beside the canvas the theme's arrow at the output's scale, not
  // stretched: where the screen with the pointer differs from the screen
  // without.
  const Point face{40, 370};
  const Image without = sway.Capture();
  sway.pointer().MoveTo(face.x, face.y);
  Rect arrow;
  ASSERT_TRUE(WaitUntil([&] {
    const Image with = sway.CaptureWithPointer();
    int left = k * face.x, top = k * face.y, right = left, bottom = top;
    for (int y = k * (face.y - 30); y < k * (face.y + 50); ++y) {
      for (int x = k * (face.x - 30); x < k * (face.x + 50); ++x) {
        if (with.At({x, y}) == without.At({x, y})) continue;
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
      }
    }
    arrow = {left, top, right - left, bottom - top};
    return arrow.width > 5 * k &&
           !ShowsHand(with, {k * face.x + k / 2, k * face.y + k / 2}, kFace,
                      GetParam().hand, GetParam().magnified);
  })) << "no arrow showed beside the canvas";
  // The theme's 24 logical pixels (Adwaita's, whose arrow fills less than
  // its image), not a smaller size of it shown at buffer scale 1.
  EXPECT_LE(arrow.width, 24 * k);
  EXPECT_LE(arrow.height, 24 * k);
  const Image with = sway.CaptureWithPointer();
  for (int factor = 2; factor <= k; ++factor) {
    EXPECT_FALSE(Stretched(with, arrow, factor)) << "the arrow is stretched " << factor;
  }
  sway.Keys({"-k", "Escape"});
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(program.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, WaylandIntegerScaleTest,
                         ::testing::Values(ScaleCase{2, art::kHands[1], 1},
                                           ScaleCase{3, art::kHands[0], 3}),
                         [](const auto& info) {
                           return "Scale" + std::to_string(info.param.scale);
                         });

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
  const std::optional<Band> band = DrawnBand(sway, 150, 2);
  ASSERT_TRUE(band) << "the stroke never showed";
  EXPECT_EQ(band->length, 8);
  EXPECT_TRUE(CrispFocusMark(sway.Capture(), 2))
      << "the buttons are stretched, not crisp";
  sway.Keys({"-k", "Escape"});
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(program.Errors(), "");
}

// A window moved between outputs of scales 1 and 2 follows the larger
// scale of those it is on, laid out again each time with its drawing kept,
// and the pointer still draws where it is.
TEST(WaylandScaleTest, MovedBetweenOutputsTheWindowFollowsTheLargerScaleOfThoseItIsOn) {
  SwaySession sway(1);
  sway.AddOutput(2);
  const auto one = [&] { return sway.CaptureOutput(1); };
  const auto two = [&] { return sway.CaptureOutput(2); };
  const auto moveTo = [&](int x) {
    return sway.Command("[app_id=\"^veskaro$\"] move absolute position " +
                        std::to_string(x) + " 0");
  };
  ProgramProcess program(VESKARO_E2E_PROGRAM, kNoX, WaylandForced(sway));
  ASSERT_TRUE(WaitUntil([&] {
    return sway.Command("[app_id=\"^veskaro$\"] nop") && one().All(kWhite, kCanvas);
  })) << program.Errors();
  HorizontalStroke(sway.pointer(), 50);
  const std::optional<Band> old = ShownBand(one, 50, 1);
  ASSERT_TRUE(old) << "the stroke never showed";

  // Wholly on HEADLESS-2: scale 2, the old stroke stretched.
  ASSERT_TRUE(moveTo(SwaySession::kWidth));
  ASSERT_TRUE(WaitUntil([&] { return CrispFocusMark(two(), 2); }))
      << "not laid out again at scale 2";
  const Band stretched =
      BlackRun(two(), 2 * (kCanvas.x + 200), 2 * kCanvas.y, 2 * (kCanvas.y + 80));
  EXPECT_EQ(stretched.first, 2 * old->first);
  EXPECT_EQ(stretched.length, 2 * old->length);
  HorizontalStroke(sway.pointer(), 150, SwaySession::kWidth);
  const std::optional<Band> band = ShownBand(two, 150, 2);
  ASSERT_TRUE(band) << "the stroke drawn on HEADLESS-2 never showed";
  EXPECT_EQ(band->length, 8);
  EXPECT_EQ(band->first, 2 * (kCanvas.y + 150 - 2)) << "not where the pointer drew";

  // Back wholly on HEADLESS-1, which it entered last: scale 1 again.
  ASSERT_TRUE(moveTo(0));
  ASSERT_TRUE(WaitUntil([&] { return CrispFocusMark(one(), 1); }))
      << "not laid out again at scale 1 after leaving HEADLESS-2";
  for (const int y : {50, 150}) {
    EXPECT_EQ(one().At({kCanvas.x + 200, kCanvas.y + y}), kBlack) << "lost at " << y;
  }

  // Across both, entered from HEADLESS-1, with its focus mark on HEADLESS-2:
  // scale 2.
  const int straddling = SwaySession::kWidth - 120;
  ASSERT_TRUE(moveTo(straddling));
  const Point window{2 * (straddling - SwaySession::kWidth), 0};
  ASSERT_TRUE(WaitUntil([&] { return CrispFocusMark(two(), 2, window); }))
      << "across both outputs, not at the larger scale";
  for (const int y : {50, 150}) {
    EXPECT_EQ(two().At({window.x + 2 * (kCanvas.x + 200), 2 * (kCanvas.y + y)}), kBlack)
        << "lost at " << y;
  }
  sway.Keys({"-k", "Escape"});
  EXPECT_EQ(program.WaitForExit(), 0);
  EXPECT_EQ(program.Errors(), "");
}

}  // namespace
}  // namespace veskaro::e2e
