// The keyboard: "clear" has the focus at start, Tab and Shift+Tab move it
// between the two buttons, Space clicks the focused one, Enter clicks none.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness/named_case.h"
#include "tests/e2e/harness/outcome.h"
#include "tests/e2e/harness/program_test.h"
#include "tests/support/ink.h"
#include "tests/support/layout.h"
#include "tests/support/x_windows.h"

namespace veskaro::e2e {
namespace {

// A key tapped while the listed modifiers are held; kShiftTab holds the left Shift during Tab.
struct Keystroke {
  KeySym key;
  std::vector<KeySym> modifiers;
};
const Keystroke kTab{XK_Tab, {}};
const Keystroke kShiftTab{XK_Tab, {XK_Shift_L}};

// Two rows of pieces 10 pixels long: a replay takes over a second.
Path TwoRows() {
  // The first row runs 400 pixels at y = 60 in 10-pixel pieces, about 40 of them. The second row
  // runs back at y = 100, so the single stroke turns at x = 420.
  Path path = Line({20, 60}, {420, 60}, 10);
  // Appending makes both rows one path, drawn as one stroke with a joining piece from (420, 60) to
  // (420, 100).
  for (const Point& p : Line({420, 100}, {20, 100}, 10)) path.push_back(p);
  return path;
}

// Used with a case type by the parameterised tests and with ::testing::Test by ClickFocusTest.
// Members of the base must be reached through this-> because it depends on Param.
template <class Param>
class KeyboardTestBase : public ProgramTestWithParam<Param> {
 protected:
  // Draws before any key is typed so that a clear or a play changes the canvas visibly. The
  // capture is kept as the reference for ExpectClicked.
  Session& StartAndDraw(const SessionOptions& options = {}) {
    Session& s = this->Start(options);
    this->pen().Stroke(TwoRows());
    // drawn_ stays null until this runs, and ExpectClicked dereferences it, so each test calls
    // StartAndDraw first.
    drawn_ = std::make_unique<Image>(s.CaptureCanvas());
    return s;
  }
  void Type(const std::vector<Keystroke>& keys) {
    // Keys are tapped in order, since each Tab moves the focus from where the last one left it.
    for (const Keystroke& k : keys) this->session().input().Tap(k.key, k.modifiers);
  }
  void ExpectClicked(Clicked button) {
    e2e::ExpectClicked(this->session(), this->pen(), *drawn_, button);
  }

  std::unique_ptr<Image> drawn_;
};

// --- which button Space clicks --------------------------------------------

struct FocusCase : NamedCase {
  // An empty list leaves the focus as it was at start.
  std::vector<Keystroke> keys;  // typed before Space
  Clicked expected;
};

class FocusTest : public KeyboardTestBase<FocusCase> {};

TEST_P(FocusTest, SpaceClicksTheFocusedButton) {
  StartAndDraw();
  Type(GetParam().keys);
  // Space is tapped last and clicks whichever button the keys left focused.
  session().input().Tap(XK_space);
  ExpectClicked(GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, FocusTest,
    ::testing::Values(FocusCase{"ClearAtStart", {}, Clicked::Clear},
                      FocusCase{"TabToPlay", {kTab}, Clicked::Play},
                      FocusCase{"ShiftTabToPlay", {kShiftTab}, Clicked::Play},
                      FocusCase{"TabThenShiftTabBack", {kTab, kShiftTab}, Clicked::Clear},
                      FocusCase{"TabTwiceWrapsAround", {kTab, kTab}, Clicked::Clear}),
    CaseName());

// A click on a button gives it the focus; a click on the canvas does not.
class ClickFocusTest : public KeyboardTestBase<::testing::Test> {};

TEST_F(ClickFocusTest, ClickedButtonTakesTheFocusAndCanvasNever) {
  Session& s = StartAndDraw();
  // Clicking play starts a replay and also gives play the focus.
  s.ClickAt(layout::Centre(layout::kPlay));
  pen().Fence();               // the replay is over
  // A one-point stroke is a click on the canvas. It must leave the focus on play.
  pen().Stroke({{300, 200}});  // a click on the canvas
  // The reference is taken again because the canvas click's dot is now part of the drawing.
  drawn_ = std::make_unique<Image>(s.CaptureCanvas());
  s.input().Tap(XK_space);
  ExpectClicked(Clicked::Play);
}

// --- keys that click nothing -------------------------------------------------

struct InertKeyCase : NamedCase {
  std::vector<Keystroke> keys;
};

class InertKeyTest : public KeyboardTestBase<InertKeyCase> {};

TEST_P(InertKeyTest, ClicksNothing) {
  StartAndDraw();
  Type(GetParam().keys);
  ExpectClicked(Clicked::Nothing);
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, InertKeyTest,
    ::testing::Values(InertKeyCase{"ReturnOnClear", {{XK_Return, {}}}},
                      InertKeyCase{"ReturnOnPlay", {kTab, {XK_Return, {}}}},
                      InertKeyCase{"KeypadEnterOnPlay", {kTab, {XK_KP_Enter, {}}}},
                      InertKeyCase{"AltCOnClear", {{XK_c, {XK_Alt_L}}}},
                      InertKeyCase{"AltPOnClear", {{XK_p, {XK_Alt_L}}}},
                      InertKeyCase{"F1", {{XK_F1, {}}}}),
    CaseName());

// --- activation (needs a window manager) -----------------------------------

struct ActivationCase : NamedCase {
  std::vector<Keystroke> keys;  // before switching away
  Clicked expected;
};

class ActivationTest : public KeyboardTestBase<ActivationCase> {};

TEST_P(ActivationTest, FocusGoesBackToTheButtonThatHadIt) {
  // Activation between clients goes through a window manager, so this suite runs one.
  Session& s = StartAndDraw({.manager = WindowManager::Openbox});
  Type(GetParam().keys);
  // A managed window of the test's own client, used to take the keyboard away from the program.
  const TestWindow other(s.x(), {0, 0, 200, 100}, 0x3060C0, TestWindow::Kind::Managed);
  other.Map();
  AskManagerToActivate(s.x(), other.get());
  // ASSERT stops the test so Space is never tapped into the wrong window.
  ASSERT_TRUE(WaitUntil([&] { return HasKeyboardFocus(s.x(), other.get()); }))
      << "the other window never got the keyboard";
  AskManagerToActivate(s.x(), s.mainWindow());
  ASSERT_TRUE(WaitUntil([&] { return HasKeyboardFocus(s.x(), s.mainWindow()); }))
      << "the program's window never got the keyboard back";
  s.input().Tap(XK_space);
  ExpectClicked(GetParam().expected);
}

// The Play case tabs first, so the restored focus differs from the focus at start.
INSTANTIATE_TEST_SUITE_P(Keyboard, ActivationTest,
                         ::testing::Values(ActivationCase{"Play", {kTab}, Clicked::Play},
                                           ActivationCase{"Clear", {}, Clicked::Clear}),
                         CaseName());

}  // namespace
}  // namespace veskaro::e2e
