// Closing: Esc and the close request end the program with exit code 0,
// whatever it is doing; Esc with Ctrl, Shift or Alt does nothing.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness/named_case.h"
#include "tests/e2e/harness/program_test.h"
#include "tests/support/ink.h"
#include "tests/support/layout.h"
#include "tests/support/x_windows.h"

namespace veskaro::e2e {
namespace {

// Moment is what the program is doing when the close arrives.
enum class Moment { Idle, MidStroke, MidReplay };
enum class Closer { Esc, DeleteRequest, ManagerClose };

struct CloseCase : NamedCase {
  WindowManager manager;
  Moment moment;
  Closer closer;
};

class CloseTest : public ProgramTestWithParam<CloseCase> {
 protected:
  void Reach(Moment moment) {
    switch (moment) {
      case Moment::Idle:
        return;
      // No Release follows, so the close arrives while a stroke is still open.
      case Moment::MidStroke:  // the button stays down, a long stroke recorded
        pen().PressAt({20, 20});
        for (const Point& p : Line({30, 20}, {200, 120}, 10)) pen().DrawTo(p);
        return;
      case Moment::MidReplay: {  // seen half-way through 300 pieces
        pen().Stroke(Zigzag(300));
        const int ink = session().CaptureCanvas().Count(kBlack);
        session().ClickAt(layout::Centre(layout::kPlay));
        ASSERT_TRUE(WaitUntil([&] {
          const int now = session().CaptureCanvas().Count(kBlack);
          // Suppose ink is 600 black pixels: the wait succeeds at any count from 1 to 299. That
          // means the replay has wiped the canvas and started redrawing but is still short of
          // half.
          return now > 0 && now < ink / 2;
        })) << "the replay was never seen half-way";
        return;
      }
    }
  }
  // Esc arrives as keyboard input, DeleteRequest sends the delete message to the window directly,
  // and ManagerClose goes through the window manager.
  void Close(Closer closer) {
    Session& s = session();
    switch (closer) {
      case Closer::Esc:
        return s.input().Tap(XK_Escape);
      case Closer::DeleteRequest:
        return SendDeleteWindow(s.x(), s.mainWindow());
      case Closer::ManagerClose:
        return AskManagerToClose(s.x(), s.mainWindow());
    }
  }
};

TEST_P(CloseTest, EndsWithExitCodeZero) {
  const CloseCase& c = GetParam();
  Session& s = Start({.manager = c.manager});
  Reach(c.moment);
  // An ASSERT failure inside Reach only returns from Reach, so the test has to stop here itself
  // rather than go on to close.
  if (HasFatalFailure()) return;
  Close(c.closer);
  EXPECT_EQ(s.program().WaitForExit(), 0);
  EXPECT_EQ(s.program().Errors(), "");
}

constexpr WindowManager kBare = WindowManager::Absent;
constexpr WindowManager kOpenbox = WindowManager::Openbox;

// CaseName turns each entry's name into the test instance name. ManagerClose is only paired with
// kOpenbox.
INSTANTIATE_TEST_SUITE_P(
    Close, CloseTest,
    ::testing::Values(
        CloseCase{"EscWhenIdle", kBare, Moment::Idle, Closer::Esc},
        CloseCase{"EscDuringStroke", kBare, Moment::MidStroke, Closer::Esc},
        CloseCase{"EscDuringReplay", kBare, Moment::MidReplay, Closer::Esc},
        CloseCase{"DeleteRequestWhenIdle", kBare, Moment::Idle, Closer::DeleteRequest},
        CloseCase{"DeleteRequestDuringStroke", kBare, Moment::MidStroke,
                  Closer::DeleteRequest},
        CloseCase{"DeleteRequestDuringReplay", kBare, Moment::MidReplay,
                  Closer::DeleteRequest},
        CloseCase{"EscUnderOpenbox", kOpenbox, Moment::Idle, Closer::Esc},
        CloseCase{"OpenboxCloseWhenIdle", kOpenbox, Moment::Idle, Closer::ManagerClose},
        CloseCase{"OpenboxCloseDuringReplay", kOpenbox, Moment::MidReplay,
                  Closer::ManagerClose}),
    CaseName());

struct ModifiedEscCase : NamedCase {
  std::vector<KeySym> modifiers;
};

class ModifiedEscTest : public ProgramTestWithParam<ModifiedEscCase> {};

// Esc with modifiers held must not close the program. The plain Esc afterwards still has to end it
// with code 0.
TEST_P(ModifiedEscTest, LeavesTheWindowOpen) {
  Session& s = Start();
  s.input().Tap(XK_Escape, GetParam().modifiers);
  pen().Fence();  // the key has been handled by now
  EXPECT_TRUE(s.program().Running());
  EXPECT_TRUE(IsShown(s.x(), s.mainWindow()));
  // Esc alone still closes it.
  s.input().Tap(XK_Escape);
  EXPECT_EQ(s.program().WaitForExit(), 0);
}

// Left and right Control are both tested, and so is a chord of two modifiers.
INSTANTIATE_TEST_SUITE_P(Close, ModifiedEscTest,
                         ::testing::Values(ModifiedEscCase{"Ctrl", {XK_Control_L}},
                                           ModifiedEscCase{"Shift", {XK_Shift_L}},
                                           ModifiedEscCase{"Alt", {XK_Alt_L}},
                                           ModifiedEscCase{"RightCtrl", {XK_Control_R}},
                                           ModifiedEscCase{"CtrlShift",
                                                           {XK_Control_L, XK_Shift_L}}),
                         CaseName());

}  // namespace
}  // namespace veskaro::e2e
