// The drawn push button: when input clicks it and when it must be painted
// again, and what its picture shows in each state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster_painter.h"
#include "ui/drawn/push_button.h"
#include "ui/drawn/shades.h"

namespace veskaro::drawn {
namespace {

using testing::RasterPainter;

// The button's size in pixels; a point counts as inside when 0 <= x < kW and 0 <= y < kH.
constexpr int kW = 72, kH = 40;

enum class Input { Press, Release, Leave, Enter, SpaceDown, SpaceUp, Focus, Blur };

struct Step {
  Input input;
  int x = 10, y = 10;  // for presses and releases
  // The change the step is expected to return: whether the button needs painting again and whether
  // it was clicked.
  bool repaint, clicked;
};

// Maps each kind of input to its single PushButton call and returns that call's change; the last
// return is reached only by a value outside the enum.
ButtonChange Apply(PushButton& b, const Step& s) {
  switch (s.input) {
    case Input::Press:
      return b.OnPress(s.x, s.y);
    case Input::Release:
      return b.OnRelease(s.x, s.y);
    case Input::Leave:
      return b.OnPointerCrossing(false);
    case Input::Enter:
      return b.OnPointerCrossing(true);
    case Input::SpaceDown:
      return b.OnSpaceDown();
    case Input::SpaceUp:
      return b.OnSpaceUp();
    case Input::Focus:
      return b.ShowFocus(true);
    case Input::Blur:
      return b.ShowFocus(false);
  }
  return {};
}

TEST(DrawnButtonTest, ClicksAndRepaintsFollowTheInput) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // A release outside the button, at x == kW or y == -1, still repaints the held look away but
  // clicks nothing. Leaving and coming back while held repaints each time, and the release inside
  // then clicks. Losing the focus ends any hold, so a later release or space-up changes nothing.
  const Case cases[] = {
      {"press and release inside",
       {{Input::Press, 10, 10, true, false}, {Input::Release, 60, 30, true, true}}},
      {"release beside it",
       {{Input::Press, 10, 10, true, false}, {Input::Release, kW, 10, true, false}}},
      {"release just above it",
       {{Input::Press, 10, 10, true, false}, {Input::Release, 10, -1, true, false}}},
      {"out and back in before the release",
       {{Input::Press, 10, 10, true, false},
        {Input::Leave, 0, 0, true, false},
        {Input::Enter, 0, 0, true, false},
        {Input::Release, 10, 10, true, true}}},
      {"crossings without a hold change nothing",
       {{Input::Leave, 0, 0, false, false}, {Input::Enter, 0, 0, false, false}}},
      {"release without a press", {{Input::Release, 10, 10, false, false}}},
      {"space down and up",
       {{Input::SpaceDown, 0, 0, true, false}, {Input::SpaceUp, 0, 0, true, true}}},
      {"space up alone", {{Input::SpaceUp, 0, 0, false, false}}},
      {"space held while the mouse holds it too",
       {{Input::Press, 10, 10, true, false},
        {Input::SpaceDown, 0, 0, true, false},
        {Input::SpaceUp, 0, 0, true, true}}},
      {"losing the focus drops a space hold",
       {{Input::Focus, 0, 0, true, false},
        {Input::SpaceDown, 0, 0, true, false},
        {Input::Blur, 0, 0, true, false},
        {Input::SpaceUp, 0, 0, false, false}}},
      {"losing the focus drops a mouse hold",
       {{Input::Focus, 0, 0, true, false},
        {Input::Press, 10, 10, true, false},
        {Input::Blur, 0, 0, true, false},
        {Input::Release, 10, 10, false, false}}},
      {"the focus shown twice paints once",
       {{Input::Focus, 0, 0, true, false}, {Input::Focus, 0, 0, false, false}}},
  };
  for (const Case& c : cases) {
    // Each case starts from a new, non-default button, so no state carries over from the one
    // before.
    PushButton button(kW, kH, "play", false);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const ButtonChange change = Apply(button, c.steps[i]);
      EXPECT_EQ(change.repaint, c.steps[i].repaint) << c.name << ", step " << i;
      EXPECT_EQ(change.clicked, c.steps[i].clicked) << c.name << ", step " << i;
    }
  }
}

struct Look {
  const char* name;
  bool held, focused, isDefault;
};

RasterPainter Painted(const Look& look) {
  PushButton button(kW, kH, "play", look.isDefault);
  if (look.focused) button.ShowFocus(true);
  // Held by the space key, so no pointer position is needed.
  if (look.held) button.OnSpaceDown();
  RasterPainter painter(kW, kH);
  button.Paint(painter);
  return painter;
}

// The bevel: lit above and left, dark below and right while raised, the
// other way round while held; a default button wears a dark ring outside it.
TEST(DrawnButtonTest, BevelAndOutlineShowTheState) {
  const Look looks[] = {
      {"raised", false, false, false},
      {"held", true, false, false},
      {"raised default", false, false, true},
      {"held default", true, false, true},
  };
  for (const Look& look : looks) {
    const RasterPainter p = Painted(look);
    // The default ring takes the outermost pixel, so the bevel starts one pixel in; otherwise it
    // starts at the edge.
    const int o = look.isDefault ? 1 : 0;  // where the bevel starts
    const Rgb lit = look.held ? shade::kDarkShadow : shade::kHighlight;
    const Rgb dark = look.held ? shade::kHighlight : shade::kDarkShadow;
    EXPECT_EQ(p.At(kW / 2, o), lit) << look.name;
    EXPECT_EQ(p.At(o, kH / 2), lit) << look.name;
    EXPECT_EQ(p.At(kW / 2, kH - 1 - o), dark) << look.name;
    EXPECT_EQ(p.At(kW - 1 - o, kH / 2), dark) << look.name;
    if (look.isDefault) {
      // The four corners and two edge midpoints of the ring must all be dark.
      for (const auto& [x, y] : {std::pair{0, 0},
                                 {kW - 1, 0},
                                 {0, kH - 1},
                                 {kW - 1, kH - 1},
                                 {kW / 2, 0},
                                 {0, kH / 2}}) {
        EXPECT_EQ(p.At(x, y), shade::kDarkShadow) << look.name << " at " << x << "," << y;
      }
    }
    // Every pixel must be painted; ASSERT stops the loop at the first gap, so one hole reports
    // once.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ASSERT_NE(p.At(x, y), RasterPainter::kUnpainted)
            << look.name << " " << x << "," << y;
  }
}

// The caption sits in the middle, and one pixel down and right while held.
TEST(DrawnButtonTest, CaptionIsCentredAndMovesWhenHeld) {
  const int width = 4 * RasterPainter::kCharWidth;
  // The baseline centres a 10-pixel-high caption with 3 pixels below it: (40 - 10 - 3) / 2 + 10 =
  // 13 + 10 = 23.
  const int raisedX = (kW - width) / 2, raisedBaseline = (kH - 10 - 3) / 2 + 10;
  for (const bool held : {false, true}) {
    const RasterPainter p = Painted({"", held, false, false});
    ASSERT_EQ(p.texts().size(), 1u);
    EXPECT_EQ(p.texts()[0].text, "play");
    EXPECT_EQ(p.texts()[0].x, raisedX + (held ? 1 : 0));
    EXPECT_EQ(p.texts()[0].baseline, raisedBaseline + (held ? 1 : 0));
  }
}

// The focus mark: dots in the text shade three pixels inside the edge, every
// other pixel, and nothing of it without the focus.
TEST(DrawnButtonTest, FocusMarkIsDottedInsideTheBevel) {
  for (const bool focused : {false, true}) {
    const RasterPainter p = Painted({"", false, focused, false});
    // Dots fall on the even offsets from 3: at x = 3, 5, 7, 9 and 11 when focused, none when not.
    for (int x = 3; x < 12; ++x) {
      const bool dot = focused && (x - 3) % 2 == 0;
      EXPECT_EQ(p.At(x, 3) == shade::kText, dot) << focused << " at x " << x;
    }
    // Either of two rows is accepted, since the dots' step may land on either one near the bottom
    // edge.
    EXPECT_EQ(p.At(3, kH - 4) == shade::kText || p.At(3, kH - 5) == shade::kText,
              focused);
    // (2, 2) lies outside the mark, so it never takes the text shade.
    EXPECT_NE(p.At(2, 2), shade::kText);
  }
}

}  // namespace
}  // namespace veskaro::drawn
