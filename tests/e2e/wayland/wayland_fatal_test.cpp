// The fatal-error box on Wayland: a toplevel of its own with the reason,
// dismissed by OK, Return, Space or Esc, after which the program ends with
// -1; the same text goes to standard error.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "recorder/geometry.h"
#include "tests/e2e/wayland/wayland_fixture.h"
#include "tests/support/layout.h"

namespace veskaro::e2e {
namespace {

constexpr int kPenBytes = sizeof(veskaro::Point);
// The OK button's outer shadow, which nothing else in the box wears.
constexpr Rgb kDarkShadow{0x69, 0x69, 0x69};

// The fault `variable` asks for at its first chance.
Environment Failing(const SwaySession& sway, const char* variable) {
  Environment e = WaylandForced(sway);
  e[variable] = "1";
  return e;
}

// The screen once the box's OK shows on it; none when it never does.
std::optional<Image> WaitForBox(SwaySession& sway) {
  std::optional<Image> screen;
  const bool shown = WaitUntil([&] {
    screen = sway.Capture();
    return screen->Count(kDarkShadow) > 0;
  });
  return shown ? screen : std::nullopt;
}

TEST(WaylandFatalTest, BoxShowsTheReasonAndAnyWayOfDismissingItEndsWithMinusOne) {
  struct Case {
    const char* name;
    const char* variable;
    std::string message;
    std::vector<std::string> dismiss;  // wtype's arguments; empty: a click on OK
  };
  const Case cases[] = {
      {"no main window, Return",
       "VESKARO_FAIL_WINDOW",
       "载入启动窗口失败",
       {"-k", "Return"}},
      {"no memory at start, Space",
       "VESKARO_FAIL_ALLOCATION",
       layout::AllocationMessage(kPenBytes),
       {"-k", "space"}},
      {"no main window, Esc",
       "VESKARO_FAIL_WINDOW",
       "载入启动窗口失败",
       {"-k", "Escape"}},
      {"no main window, OK clicked", "VESKARO_FAIL_WINDOW", "载入启动窗口失败", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SwaySession sway;
    ProgramProcess program(VESKARO_E2E_FAULTS_PROGRAM, kNoX, Failing(sway, c.variable));
    const std::string box = std::string("[app_id=\"^veskaro$\" title=\"^") +
                            layout::kFatalCaption + "$\"] nop";
    Image screen = sway.Capture();
    ASSERT_TRUE(WaitUntil([&] {
      screen = sway.Capture();
      return sway.Command(box) && screen.Count(kDarkShadow) > 0;
    }));
    EXPECT_FALSE(sway.Command(std::string("[title=\"^") + layout::kTitle + "$\"] nop"))
        << "a main window shows";
    if (c.dismiss.empty()) {
      const Rect ok = screen.BoundsOf(kDarkShadow);
      const Point centre = layout::Centre(ok);
      sway.pointer().MoveTo(centre.x, centre.y);
      sway.pointer().Click();
    } else {
      sway.Keys(c.dismiss);
    }
    EXPECT_EQ(program.WaitForExit(), layout::kFatalExitCode);
    EXPECT_EQ(program.Errors(), layout::FatalText(c.message));
  }
}

// The compositor gone while the box shows takes the box with it, as if
// dismissed: the line of the lost compositor after the box's text, and the
// fatal error's own code.
TEST(WaylandFatalTest, CompositorGoneUnderTheBoxEndsWithMinusOne) {
  SwaySession sway;
  ProgramProcess program(VESKARO_E2E_FAULTS_PROGRAM, kNoX,
                         Failing(sway, "VESKARO_FAIL_WINDOW"));
  ASSERT_TRUE(WaitForBox(sway)) << program.Errors();
  sway.Kill();
  EXPECT_EQ(program.WaitForExit(), layout::kFatalExitCode);
  EXPECT_EQ(program.Errors(), layout::FatalText("载入启动窗口失败") +
                                  "veskaro: lost the connection to the Wayland "
                                  "compositor \"" +
                                  sway.socketName() + "\"\n");
}

// Sway offers to draw the frame, and its configuration gives none: the box
// draws no bar of its own, its face at the layout's corner.
TEST(WaylandFatalTest, OnSwayTheBoxDrawsNoBarOfItsOwn) {
  SwaySession sway;
  ProgramProcess program(VESKARO_E2E_FAULTS_PROGRAM, kNoX,
                         Failing(sway, "VESKARO_FAIL_WINDOW"));
  const std::optional<Image> shown = WaitForBox(sway);
  ASSERT_TRUE(shown) << program.Errors();
  const Image& screen = *shown;
  EXPECT_EQ(sway.Tree().find("\"border\": \"csd\""), std::string::npos);
  // A bar's top row, and its bottom edge 24 pixels down.
  EXPECT_TRUE(screen.All(kFace, {0, 0, 100, 1})) << "a bar of its own above the box";
  EXPECT_EQ(screen.At({4, 23}), kFace);
  sway.Keys({"-k", "Escape"});
  EXPECT_EQ(program.WaitForExit(), layout::kFatalExitCode);
  EXPECT_EQ(program.Errors(), layout::FatalText("载入启动窗口失败"));
}

// Over the box the pointer is the program's arrow, at the size asked for,
// not the compositor's own, which is half as tall (see the main window's
// arrow test).
TEST(WaylandFatalTest, OverTheBoxThePointerIsTheProgramsArrow) {
  SwaySession sway;
  Environment e = Failing(sway, "VESKARO_FAIL_WINDOW");
  e["XCURSOR_SIZE"] = "48";
  e["XCURSOR_THEME"] = std::nullopt;
  ProgramProcess program(VESKARO_E2E_FAULTS_PROGRAM, kNoX, e);
  const std::optional<Image> shown = WaitForBox(sway);
  ASSERT_TRUE(shown) << program.Errors();
  const Point face{4, 10};
  sway.pointer().MoveTo(face.x, face.y);
  int reach = -1;
  EXPECT_TRUE(WaitUntil([&] {
    reach = PointerReach(*shown, sway.CaptureWithPointer(), face);
    return reach >= 28;
  })) << "the arrow reaches "
      << reach << " rows below its hot spot";
  sway.Keys({"-k", "Escape"});
  EXPECT_EQ(program.WaitForExit(), layout::kFatalExitCode);
  EXPECT_EQ(program.Errors(), layout::FatalText("载入启动窗口失败"));
}

// At output scale 2 the box is laid out and drawn at device resolution, in
// whole logical pixels, and a click on its OK, where the compositor's
// logical pixels put it, dismisses it.
TEST(WaylandFatalTest, AtScaleTwoTheBoxIsDrawnAtDeviceResolution) {
  SwaySession sway(2);
  ProgramProcess program(VESKARO_E2E_FAULTS_PROGRAM, kNoX,
                         Failing(sway, "VESKARO_FAIL_WINDOW"));
  const std::optional<Image> shown = WaitForBox(sway);
  ASSERT_TRUE(shown) << program.Errors();
  const Image& screen = *shown;
  // The box floats at the layout's top-left corner: its device size.
  Point size{0, 0};
  while (screen.At({size.x, 0}) == kFace) ++size.x;
  while (screen.At({0, size.y}) == kFace) ++size.y;
  EXPECT_EQ(size.x % 2, 0);
  EXPECT_EQ(size.y % 2, 0);
  // OK, centred at the bottom, twice its size: its focus mark dotted in
  // device pixels, every other one of its top edge. A box drawn at scale 1
  // for the compositor to stretch would show dots two pixels wide.
  const Rect ok{(size.x - 2 * 80) / 2, size.y - 2 * 14 - 2 * 26, 2 * 80, 2 * 26};
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(screen.At({ok.x + 3 + i, ok.y + 3}) == kBlack, i % 2 == 0) << i;
  }
  const Point centre = layout::Centre(ok);
  sway.pointer().MoveTo(centre.x / 2, centre.y / 2);
  sway.pointer().Click();
  EXPECT_EQ(program.WaitForExit(), layout::kFatalExitCode);
  EXPECT_EQ(program.Errors(), layout::FatalText("载入启动窗口失败"));
}

}  // namespace
}  // namespace veskaro::e2e
