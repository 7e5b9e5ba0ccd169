// The size and look that the drawing backends derive from the declared
// window, and the copies of them kept where X's headers rule out the
// program's.
#include "ui/window_look.h"

#include <gtest/gtest.h>

#include "bench/program/floor_look.h"
#include "tests/support/layout.h"
#include "ui/start_position.h"

namespace veskaro {
namespace {

// The declared outer size less the assumed frame, but never less than the
// visible controls span (472 × 408).
TEST(WindowLookTest, ClientSizeLeavesTheFrameButKeepsTheControls) {
  struct Case {
    const char* name;
    std::int32_t outerWidth, outerHeight;
    Extent client;
  };
  const Case cases[] = {
      {"as declared", 502, 441, {496, 416}},
      {"the controls and the frame exactly", 478, 433, {472, 408}},
      {"narrower than the controls", 400, 441, {472, 416}},
      {"shorter than the controls", 502, 300, {496, 408}},
      {"no size at all", 0, 0, {472, 408}},
  };
  for (const Case& c : cases) {
    WindowDescription d = kWindowDescription;
    d.window.width = c.outerWidth;
    d.window.height = c.outerHeight;
    const Extent client = ClientSize(d);
    EXPECT_EQ(client.width, c.client.width) << c.name;
    EXPECT_EQ(client.height, c.client.height) << c.name;
  }
}

TEST(WindowLookTest, CopiesMatchTheProgramsOwn) {
  const Extent client = ClientSize(kWindowDescription);
  EXPECT_EQ(e2e::layout::kUnframedWidth, client.width);
  EXPECT_EQ(e2e::layout::kUnframedHeight, client.height);
  EXPECT_EQ(bench::kFloorWidth, client.width);
  EXPECT_EQ(bench::kFloorHeight, client.height);
  EXPECT_EQ(bench::kFloorCaptions, AllCaptions(kWindowDescription));
  EXPECT_EQ(bench::kFloorTextPixels, kTextPixels);
  EXPECT_EQ(e2e::layout::kAssumedFrame.left, kAssumedFrame.left);
  EXPECT_EQ(e2e::layout::kAssumedFrame.right, kAssumedFrame.right);
  EXPECT_EQ(e2e::layout::kAssumedFrame.top, kAssumedFrame.top);
  EXPECT_EQ(e2e::layout::kAssumedFrame.bottom, kAssumedFrame.bottom);
  const Extent controls = ControlsExtent(kWindowDescription);
  EXPECT_EQ(e2e::layout::kControlsWidth, controls.width);
  EXPECT_EQ(e2e::layout::kControlsHeight, controls.height);
}

// The end-to-end tests' places are the declared ones, and the outer
// rectangle the declared size where StartPosition puts it on their
// 1024 × 768 screen.
TEST(WindowLookTest, TheEndToEndLayoutIsTheDeclaredOne) {
  struct Place {
    const char* name;
    e2e::Rect copy;
    Rect declared;
  };
  const Place places[] = {
      {"canvas", e2e::layout::kCanvas,
       kWindowDescription.Control(ControlId::Canvas1).rect},
      {"clear", e2e::layout::kClear, kWindowDescription.Control(ControlId::Button1).rect},
      {"play", e2e::layout::kPlay, kWindowDescription.Control(ControlId::Button2).rect},
      {"timer", e2e::layout::kTimerSquare,
       kWindowDescription.Control(ControlId::Clock1).rect},
  };
  for (const Place& p : places) {
    EXPECT_EQ(p.copy.x, p.declared.left) << p.name;
    EXPECT_EQ(p.copy.y, p.declared.top) << p.name;
    EXPECT_EQ(p.copy.width, p.declared.width) << p.name;
    EXPECT_EQ(p.copy.height, p.declared.height) << p.name;
  }
  const WindowSettings& w = kWindowDescription.window;
  const ScreenPoint at = StartPosition(w, 1024, 768);
  EXPECT_EQ(e2e::layout::kOuterOnScreen, (e2e::Rect{at.x, at.y, w.width, w.height}));
}

}  // namespace
}  // namespace veskaro
