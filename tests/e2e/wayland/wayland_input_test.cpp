// How the pointer and the keys reach the program on Wayland: the canvas
// holds no pointer, a double click's second press starts nothing, a
// button clicks only on a release over it, and the keys act as declared.
#include <gtest/gtest.h>

#include "tests/e2e/wayland/wayland_fixture.h"

namespace veskaro::e2e {
namespace {

// Canvas pixels, layout pixels.
Point OnCanvas(int x, int y) { return {kCanvas.x + x, kCanvas.y + y}; }

TEST_F(WaylandProgramTest, StrokeLeavingTheCanvasGoesOnWhereItComesBack) {
  Start();
  VirtualPointer& p = sway_.pointer();
  p.MoveTo(OnCanvas(100, 50).x, OnCanvas(100, 50).y);
  p.Press();
  // Beyond the window: the compositor still sends these, the canvas drops them.
  p.MoveTo(OnCanvas(700, 50).x, OnCanvas(700, 50).y);
  p.MoveTo(OnCanvas(300, 50).x, OnCanvas(300, 50).y);
  p.Release();
  Sync();
  EXPECT_EQ(CanvasAt(200, 50), kBlack) << "the stroke does not go on on re-entry";
  EXPECT_EQ(CanvasAt(440, 50), kWhite) << "a point beyond the canvas was drawn to";
  Close();
}

// Press, release and press again at nearly the same place: the second press
// starts a stroke only when it comes later than a double click's time, or
// after a click elsewhere in the window (on the face between the buttons),
// as each control is a window of its own on X11.
TEST_F(WaylandProgramTest, SecondPressOfADoubleClickStartsNoStroke) {
  struct Case {
    const char* name;
    std::uint32_t pauseMs;
    bool clickOnTheFace;  // in the pause
    Rgb between;          // halfway along the drag after the second press
  };
  const Case cases[] = {{"a double click", 100, false, kWhite},
                        {"two clicks", 1000, false, kBlack},
                        {"a click on the face between", 100, true, kBlack}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    VirtualPointer& p = sway_.pointer();
    p.MoveTo(OnCanvas(100, 100).x, OnCanvas(100, 100).y);
    p.Click();
    p.Wait(c.pauseMs);
    if (c.clickOnTheFace) {
      p.MoveTo(228, 388);
      p.Click();
    }
    p.MoveTo(OnCanvas(102, 101).x, OnCanvas(102, 101).y);
    p.Press();
    p.MoveTo(OnCanvas(300, 101).x, OnCanvas(300, 101).y);
    p.Release();
    Sync();
    EXPECT_EQ(CanvasAt(200, 101), c.between);
    EXPECT_EQ(CanvasAt(100, 100), kBlack) << "the first click leaves no dot";
    Close();
  }
}

TEST_F(WaylandProgramTest, ButtonClicksOnlyOnAReleaseOverIt) {
  Start();
  Stroke(20);
  VirtualPointer& p = sway_.pointer();
  // Pressed on "clear", released on the canvas: no click, and nothing drawn.
  p.MoveTo(kClear.x, kClear.y);
  p.Press();
  p.MoveTo(OnCanvas(200, 300).x, OnCanvas(200, 300).y);
  p.Release();
  Sync();
  const Image kept = CanvasOf(sway_.Capture());
  EXPECT_GT(kept.Count(kBlack), 0) << "a release off the button clicked it";
  EXPECT_EQ(CanvasAt(200, 300), kWhite);
  ClickAt(kClear);
  ASSERT_TRUE(WaitUntil([&] { return CanvasOf(sway_.Capture()).All(kWhite); }));
  Close();
}

TEST_F(WaylandProgramTest, KeysMoveTheFocusAndSpaceClicksButReturnDoesNot) {
  Start();
  Stroke(20);
  // At start "clear" has the focus; Return clicks no button.
  sway_.Keys({"-k", "Return"});
  Sync();  // Tab: "play"
  EXPECT_GT(CanvasOf(sway_.Capture()).Count(kBlack), 0) << "Return clicked a button";
  sway_.Keys({"-M", "shift", "-k", "Tab", "-m", "shift"});
  ASSERT_TRUE(WaitUntil([&] { return sway_.Capture().At(kClearFocusMark) == kBlack; }))
      << "Shift+Tab did not move the focus back";
  sway_.Keys({"-k", "space"});
  ASSERT_TRUE(WaitUntil([&] { return CanvasOf(sway_.Capture()).All(kWhite); }))
      << "Space did not click the focused button";
  Close();
}

TEST_F(WaylandProgramTest, PointerIsTheHandOverTheCanvasAndNotElsewhere) {
  Start();
  const Point canvas = OnCanvas(200, 150);
  sway_.pointer().MoveTo(canvas.x, canvas.y);
  ASSERT_TRUE(WaitUntil([&] {
    return ShowsHand(sway_.CaptureWithPointer(), canvas, kWhite, art::kHands[0]);
  }));
  // On the window's background below the canvas, left of "clear": some
  // pointer shows there, and not the hand.
  const Point face{40, 370};
  sway_.pointer().MoveTo(face.x, face.y);
  ASSERT_TRUE(WaitUntil([&] {
    const Image screen = sway_.CaptureWithPointer();
    return !ShowsHand(screen, face, kFace, art::kHands[0]) &&
           !screen.All(kFace, {face.x - 8, face.y - 8, 32, 32});
  })) << "the hand stays off the canvas, or no pointer shows";
  Close();
}

// Off the canvas the arrow is the cursor theme's at the size the program is
// told, drawn by the program: sway's own pointer, shown until a client sets
// one, is the theme's at 24 pixels, whose shape ends 17 rows below its hot
// spot; the 48-pixel one's ends 35 rows below.
TEST_F(WaylandProgramTest, ArrowIsTheCursorThemesAtTheSizeAsked) {
  Start({{"XCURSOR_SIZE", "48"}, {"XCURSOR_THEME", std::nullopt}});
  const Image bare = sway_.Capture();
  // On the window's background left of the canvas, above nothing dark.
  const Point face{4, 30};
  sway_.pointer().MoveTo(face.x, face.y);
  int reach = -1;
  EXPECT_TRUE(WaitUntil([&] {
    reach = PointerReach(bare, sway_.CaptureWithPointer(), face);
    return reach >= 28;
  })) << "the arrow reaches "
      << reach << " rows below its hot spot";
  Close();
}

}  // namespace
}  // namespace veskaro::e2e
