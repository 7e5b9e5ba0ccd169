// The fatal path, through the test-only build: a refused memory request or a
// main window that cannot be made shows the box captioned "错误" with the
// composed text (also on standard error), and after OK the exit code is 255.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

#include "recorder/geometry.h"
#include "recorder/recording.h"
#include "tests/e2e/harness/named_case.h"
#include "tests/e2e/harness/program_test.h"
#include "tests/support/ink.h"
#include "tests/support/layout.h"
#include "tests/support/x_windows.h"

namespace veskaro::e2e {
namespace {

// The requests that the faults build refuses: the pen position, the first
// storage of the recording, and that storage grown by half.
constexpr int kPenBytes = sizeof(veskaro::Point);
constexpr int kFirstStorage = veskaro::kInitialCapacity * sizeof(veskaro::Segment);
constexpr int kGrownStorage = kFirstStorage + kFirstStorage / 2;

using layout::AllocationMessage;
using layout::FatalText;
using layout::kFatalExitCode;

// Standard error without carriage returns: on a terminal a line ends in \n.
std::string Lines(std::string text) {
  std::erase(text, '\r');
  return text;
}

// The box's OK button: its one child window.
Rect OkButton(const XDisplay& x, Window box) {
  const std::vector<Window> children = Children(x, box);
  if (children.size() != 1) throw std::runtime_error("the box has no single OK button");
  return *RootRect(x, children.front());
}

// --- failures at start-up ---------------------------------------------------

struct StartupCase : NamedCase {
  Environment faults;
  std::string message;
};

class StartupFailureTest : public ProgramTestWithParam<StartupCase> {};

TEST_P(StartupFailureTest, ShowsOnlyTheBoxAndReturnEndsWith255) {
  Session& s = Start({.build = Build::Faults, .environment = GetParam().faults}, false);
  ExpectEnd(kFatalExitCode, FatalText(GetParam().message));
  const Window box = s.WaitForWindowTitled(layout::kFatalCaption);
  std::string errors;
  EXPECT_TRUE(WaitUntil([&] {
    return (errors = Lines(s.program().Errors())) == FatalText(GetParam().message);
  })) << "standard error: "
      << errors;
  // No main window was ever shown, not even for a moment.
  for (const Window w : s.MappedTopLevels())
    EXPECT_EQ(w, box) << "another window was mapped";
  EXPECT_TRUE(FindWindowsByTitle(s.x(), layout::kTitle).empty());
  ASSERT_TRUE(WaitUntil([&] { return HasKeyboardFocus(s.x(), box); }))
      << "the box never got the keyboard";
  s.input().Tap(XK_Return);
  EXPECT_EQ(s.program().WaitForExit(), kFatalExitCode);
}

INSTANTIATE_TEST_SUITE_P(Fatal, StartupFailureTest,
                         ::testing::Values(StartupCase{"PenPositionAllocation",
                                                       {{"VESKARO_FAIL_ALLOCATION", "1"}},
                                                       AllocationMessage(kPenBytes)},
                                           StartupCase{"StorageAllocation",
                                                       {{"VESKARO_FAIL_ALLOCATION", "2"}},
                                                       AllocationMessage(kFirstStorage)},
                                           StartupCase{"MainWindow",
                                                       {{"VESKARO_FAIL_WINDOW", "1"}},
                                                       "载入启动窗口失败"}),
                         CaseName());

// --- the ways to dismiss the box -------------------------------------------

struct DismissCase : NamedCase {
  KeySym key;  // NoSymbol: a click on OK
};

class DismissTest : public ProgramTestWithParam<DismissCase> {};

TEST_P(DismissTest, EndsWith255) {
  Session& s = Start(
      {.build = Build::Faults, .environment = {{"VESKARO_FAIL_ALLOCATION", "1"}}}, false);
  ExpectEnd(kFatalExitCode, FatalText(AllocationMessage(kPenBytes)));
  const Window box = s.WaitForWindowTitled(layout::kFatalCaption);
  ASSERT_TRUE(WaitUntil([&] { return HasKeyboardFocus(s.x(), box); }));
  if (GetParam().key == NoSymbol) {
    const Rect ok = OkButton(s.x(), box);
    s.input().MoveTo(layout::Centre(ok));
    s.input().Press();
    s.input().Release();
  } else {
    s.input().Tap(GetParam().key);
  }
  EXPECT_EQ(s.program().WaitForExit(), kFatalExitCode);
}

INSTANTIATE_TEST_SUITE_P(Fatal, DismissTest,
                         ::testing::Values(DismissCase{"Space", XK_space},
                                           DismissCase{"Esc", XK_Escape},
                                           DismissCase{"KeypadEnter", XK_KP_Enter},
                                           DismissCase{"ClickOnOk", NoSymbol}),
                         CaseName());

// --- failures while drawing ----------------------------------------------

enum class Provocation { FirstGrowth, FirstSegmentAfterClear };

struct RunCase : NamedCase {
  Provocation provocation;
  int bytes;
};

class RunFailureTest : public ProgramTestWithParam<RunCase> {
 protected:
  // Leads to the failing request; true if the left button is down after it.
  bool Provoke(Provocation p) {
    Pen& pen = this->pen();
    if (p == Provocation::FirstGrowth) {
      // kInitialCapacity segments fill the first storage; the next needs more.
      pen.PressAt({10, 30});
      for (int i = 1; i <= veskaro::kInitialCapacity; ++i) pen.DrawTo({10 + 6 * i, 30});
      pen.DrawTo(
          {10 + 6 * (veskaro::kInitialCapacity + 1), 30});  // drawn before it is recorded
      return true;
    }
    pen.Stroke({{50, 30}});
    session().input().Tap(XK_space);  // "clear" has the focus
    EXPECT_TRUE(WaitUntil([&] { return session().CaptureCanvas().All(kWhite); }));
    pen.Stroke({{100, 30}});
    return false;
  }
};

// While the box is up nothing reaches the recorder: moves over the canvas
// (which is still mid-stroke) draw nothing. Pressing OK, whose look changes,
// shows that the box has handled everything before it.
TEST_P(RunFailureTest, BoxStopsDrawingAndOkEndsWith255) {
  Session& s =
      Start({.build = Build::Faults, .environment = {{"VESKARO_FAIL_ALLOCATION", "3"}}});
  ExpectEnd(kFatalExitCode, FatalText(AllocationMessage(GetParam().bytes)));
  const bool held = Provoke(GetParam().provocation);
  const Window box = s.WaitForWindowTitled(layout::kFatalCaption);
  // The box shows after everything drawn before the failure: the picture
  // then is the one that must stay.
  const Image before = s.CaptureCanvas();
  if (held) s.input().Release();
  std::string errors;
  EXPECT_TRUE(WaitUntil([&] {
    return (errors = Lines(s.program().Errors())) ==
           FatalText(AllocationMessage(GetParam().bytes));
  })) << "standard error: "
      << errors;

  const Rect boxOnCanvas = RootRect(s.x(), box)->Moved(Point{} - s.FromCanvas({0, 0}));
  const Path moves = Line({20, 60}, {420, 100}, 20);
  ASSERT_FALSE(boxOnCanvas.Overlaps({0, 0, 448, 110})) << "the box hides " << boxOnCanvas;
  for (const Point& p : moves) pen().MoveTo(p);
  const Rect ok = OkButton(s.x(), box);
  const Image okUp = Capture(s.x(), ok);
  s.input().MoveTo(layout::Centre(ok));
  s.input().Press();
  ASSERT_TRUE(WaitUntil([&] { return Capture(s.x(), ok).Differences(okUp) > 0; }))
      << "OK never looked pressed";
  const Image after = s.CaptureCanvas();
  EXPECT_EQ(after.Differences(before) - after.Differences(before, boxOnCanvas), 0)
      << "the canvas changed behind the box";
  s.input().Release();
  EXPECT_EQ(s.program().WaitForExit(), kFatalExitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Fatal, RunFailureTest,
    ::testing::Values(RunCase{"FirstGrowthOfTheStorage", Provocation::FirstGrowth,
                              kGrownStorage},
                      RunCase{"FirstSegmentAfterClear",
                              Provocation::FirstSegmentAfterClear, kFirstStorage}),
    CaseName());

}  // namespace
}  // namespace veskaro::e2e
