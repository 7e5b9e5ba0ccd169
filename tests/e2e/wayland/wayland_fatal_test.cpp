// The fatal-error box on Wayland: a toplevel of its own with the reason,
// dismissed by OK, Return, Space or Esc, after which the program ends with
// -1; the same text goes to standard error.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace veskaro::e2e
