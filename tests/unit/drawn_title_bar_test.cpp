// The title bar a window draws where the compositor draws no frame: which
// part a point is on, what input does, and what its picture shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster_painter.h"
#include "ui/drawn/title_bar.h"
#include "ui/window_look.h"

namespace veskaro::drawn {
namespace {

using testing::RasterPainter;

// As wide as the window it stands over.
constexpr int kW = ClientSize(kWindowDescription).width, kH = 24;

// The close box is the kH-wide square at the right end of the bar, x from kW-kH to kW-1. Anything
// left of it in the bar is Caption, and anything outside the kW × kH rectangle, edges excluded, is
// Outside.
TEST(DrawnTitleBarTest, PointsFallOnTheCaptionTheCloseBoxOrOutside) {
  const TitleBar bar(kW, kH, "title");
  using Part = TitleBar::Part;
  struct Case {
    int x, y;
    Part part;
  };
  const Case cases[] = {
      {0, 0, Part::Caption},          {kW - kH - 1, kH - 1, Part::Caption},
      {kW - kH, 0, Part::Close},      {kW - 1, kH - 1, Part::Close},
      {kW - kH, kH - 1, Part::Close}, {kW, 0, Part::Outside},
      {-1, 5, Part::Outside},         {5, -1, Part::Outside},
      {kW - 1, kH, Part::Outside},    {5, kH, Part::Outside},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bar.PartAt(c.x, c.y), c.part) << c.x << "," << c.y;
  }
  const Rect box = bar.CloseBox();
  EXPECT_EQ(box.right(), kW);
  EXPECT_EQ(box.width, kH);
  EXPECT_EQ(box.height, kH);
}

enum class Input { Move, Leave, Press, Release };

// One input together with the BarChange that this single call must return.
struct Step {
  Input input;
  int x, y;
  BarChange expected;
};

// Leave takes no coordinates, so its x and y are ignored.
BarChange Apply(TitleBar& bar, const Step& s) {
  switch (s.input) {
    case Input::Move:
      return bar.OnPointerAt(s.x, s.y);
    case Input::Leave:
      return bar.OnPointerLeft();
    case Input::Press:
      return bar.OnPress(s.x, s.y);
    case Input::Release:
      return bar.OnRelease(s.x, s.y);
  }
  // Reached only for a value outside the enumerators; it returns a change with every flag clear.
  return {};
}

// kOnClose is 5 pixels in from the right edge, so it lies inside the 24-pixel close box.
constexpr int kOnClose = kW - 5, kOnCaption = 100;
// kNothing has every flag clear; kRepaint asks only for a repaint.
constexpr BarChange kNothing{}, kRepaint{.repaint = true};

// A repaint comes only when the box's look changes: a move within the box, or a second Leave,
// returns nothing. A close needs both the press and the release on the box, and a press on the
// caption asks for a move.
TEST(DrawnTitleBarTest, InputClosesMovesOrRepaints) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a press on the caption moves the window",
       {{Input::Press, kOnCaption, 5, {.move = true}},
        {Input::Release, kOnCaption, 5, kNothing}}},
      {"the close box lights under the pointer and goes dark when it leaves",
       {{Input::Move, kOnClose, 5, kRepaint},
        {Input::Move, kOnClose - 1, 6, kNothing},
        {Input::Move, kOnCaption, 5, kRepaint},
        {Input::Move, kOnClose, 5, kRepaint},
        {Input::Leave, 0, 0, kRepaint},
        {Input::Leave, 0, 0, kNothing}}},
      {"press and release on the close box closes",
       {{Input::Move, kOnClose, 5, kRepaint},
        {Input::Press, kOnClose, 5, kRepaint},
        {Input::Release, kOnClose, 5, {.repaint = true, .close = true}}}},
      {"a press without a motion before it still shows",
       {{Input::Press, kOnClose, 5, kRepaint},
        {Input::Release, kOnClose, 5, {.repaint = true, .close = true}}}},
      {"released off the close box, it does not close",
       {{Input::Press, kOnClose, 5, kRepaint},
        {Input::Move, kOnCaption, 5, kRepaint},
        {Input::Release, kOnCaption, 5, kRepaint}}},
      {"released below the bar, it does not close",
       {{Input::Press, kOnClose, 5, kRepaint},
        {Input::Release, kOnClose, kH + 3, kRepaint}}},
      {"pressed on the caption and released on the close box: no close",
       {{Input::Press, kOnCaption, 5, {.move = true}},
        {Input::Release, kOnClose, 5, kNothing}}},
      {"a release with no press before it does nothing",
       {{Input::Release, kOnClose, 5, kNothing}}},
      {"a press outside the bar does nothing",
       {{Input::Press, kOnCaption, kH, kNothing}}},
  };
  // Each case starts from a new bar. Each flag is checked on its own and tagged with the step
  // index, so a failure names the step that went wrong.
  for (const Case& c : cases) {
    TitleBar bar(kW, kH, "title");
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      const BarChange got = Apply(bar, s);
      EXPECT_EQ(got.repaint, s.expected.repaint) << c.name << ", step " << i;
      EXPECT_EQ(got.close, s.expected.close) << c.name << ", step " << i;
      EXPECT_EQ(got.move, s.expected.move) << c.name << ", step " << i;
    }
  }
}

// SetActive asks for a repaint only when the state actually changes.
TEST(DrawnTitleBarTest, ActivationRepaintsOnlyWhenItChanges) {
  TitleBar bar(kW, kH, "title");
  EXPECT_TRUE(bar.SetActive(true).repaint);
  EXPECT_FALSE(bar.SetActive(true).repaint);
  EXPECT_TRUE(bar.SetActive(false).repaint);
}

// Paints onto a fresh kW × kH raster and samples the caption at x 100, y 2.
Rgb CaptionShade(TitleBar& bar) {
  RasterPainter painter(kW, kH);
  bar.Paint(painter);
  return painter.At(kOnCaption, 2);
}

// Paints onto a fresh kW × kH raster and samples a point inside the close box, off its cross.
Rgb CloseShade(TitleBar& bar) {
  RasterPainter painter(kW, kH);
  bar.Paint(painter);
  return painter.At(kW - 2, 2);  // inside the box, off its cross
}

// Four different shades are expected: inactive caption, active caption, hovered box and pressed
// box. A held box with the pointer off it falls back to the flat active shade.
TEST(DrawnTitleBarTest, ThePictureShowsActivationHoverAndPress) {
  TitleBar bar(kW, kH, "title");
  const Rgb inactive = CaptionShade(bar);
  bar.SetActive(true);
  const Rgb active = CaptionShade(bar);
  EXPECT_NE(active, inactive);
  EXPECT_EQ(CloseShade(bar), active) << "the box is flat until the pointer comes";
  bar.OnPointerAt(kOnClose, 5);
  const Rgb hover = CloseShade(bar);
  EXPECT_NE(hover, active);
  bar.OnPress(kOnClose, 5);
  const Rgb pressed = CloseShade(bar);
  EXPECT_NE(pressed, hover);
  EXPECT_NE(pressed, active);
  bar.OnPointerAt(kOnCaption, 5);
  EXPECT_EQ(CloseShade(bar), active) << "held, but the pointer is off it";
  for (Rgb shade : {inactive, active, hover, pressed}) {
    EXPECT_NE(shade, RasterPainter::kUnpainted);
  }
}

// "a title that fits" is 17 characters, 119 pixels, in 167 pixels, so centring puts it at 24,
// which is exactly kH. "a title just too wide" is 21 characters, 147 pixels, in 194 pixels;
// centring would give 23, less than kH, and the title starts at kH/3, which is 8, instead.
TEST(DrawnTitleBarTest, TheTitleIsCentredWhileItClearsTheCloseBox) {
  struct Case {
    const char* title;
    int width;
    int x;
  };
  // The raster painter's characters are 7 pixels wide.
  const Case cases[] = {
      {"title", kW, (kW - 35) / 2},
      {"a title just too wide", 2 * kH + 7 * 21 - 1, kH / 3},
      {"a title that fits", 2 * kH + 7 * 17, kH},
  };
  for (const Case& c : cases) {
    TitleBar bar(c.width, kH, c.title);
    RasterPainter painter(c.width, kH);
    bar.Paint(painter);
    ASSERT_EQ(painter.texts().size(), 1u) << c.title;
    EXPECT_EQ(painter.texts()[0].text, c.title);
    EXPECT_EQ(painter.texts()[0].x, c.x) << c.title;
    // Ascent 10 and descent 3 in 24 pixels: 5.5 above, rounded down.
    EXPECT_EQ(painter.texts()[0].baseline, 15) << c.title;
  }
}

// The bottom row must differ from the row above it at the left edge, in the middle and at the
// right edge, so the edge runs the whole width.
TEST(DrawnTitleBarTest, AnEdgeSeparatesTheBarFromTheContent) {
  TitleBar bar(kW, kH, "title");
  bar.SetActive(true);
  RasterPainter painter(kW, kH);
  bar.Paint(painter);
  for (int x : {0, kOnCaption, kW - 1}) {
    EXPECT_NE(painter.At(x, kH - 1), painter.At(kOnCaption, kH - 2)) << x;
  }
  EXPECT_EQ(painter.wideLines().size(), 2u) << "the close box's cross";
}

}  // namespace
}  // namespace veskaro::drawn
