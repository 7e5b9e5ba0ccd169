// Input events that another client forges with XSendEvent change nothing:
// not on the canvas, not on a button, not as keys.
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

// The program's child window at the place in the client area.
Window ChildAt(const XDisplay& x, Window parent, const Rect& place) {
  // Each child's geometry must equal the place exactly. The first match in the order Children
  // returns wins.
  for (const Window child : Children(x, parent)) {
    if (Geometry(x, child) == place) return child;
  }
  // Throwing fails the test here, so no event is ever forged to a window the test did not mean.
  throw std::runtime_error("no child window at the declared place");
}

// Whom a forged event goes to: the window's owner only, or every client that
// selects that kind of event on the window.
enum class Addressee { Owner, Selecting };

// Gives the mask XSendEvent uses to find selecting clients. Any type that is neither a key nor
// motion gets the button masks.
long MaskOf(int type) {
  if (type == KeyPress || type == KeyRelease) return KeyPressMask | KeyReleaseMask;
  if (type == MotionNotify) return PointerMotionMask | Button1MotionMask;
  return ButtonPressMask | ButtonReleaseMask;
}

// Sends one event as a client can.
void Forge(const XDisplay& x, Window to, int type, Point at, unsigned detail,
           Addressee addressee = Addressee::Owner) {
  // Zero-initialising leaves every field not set below at zero, such as the state of a key event
  // and the coordinates of a key event.
  XEvent e{};
  e.xany.type = type;
  e.xany.window = to;
  // Key events carry no position, so the detail is taken as the keycode.
  if (type == KeyPress || type == KeyRelease) {
    e.xkey.root = x.root();
    e.xkey.time = CurrentTime;
    e.xkey.keycode = detail;
    e.xkey.same_screen = True;
  } else if (type == MotionNotify) {
    e.xmotion.root = x.root();
    e.xmotion.x = at.x, e.xmotion.y = at.y;
    // The motion claims button 1 is held, as a real drag across the canvas would.
    e.xmotion.state = Button1Mask;
    e.xmotion.same_screen = True;
  } else {
    e.xbutton.root = x.root();
    e.xbutton.x = at.x, e.xbutton.y = at.y;
    e.xbutton.button = detail;
    // As with a real click, a release reports button 1 still down in its state, and a press
    // reports no button.
    e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    e.xbutton.same_screen = True;
  }
  // Owner sends with propagate False and NoEventMask, which goes to the window's creator.
  // Selecting sends with propagate True and the type's mask, which goes to every client selecting
  // those events on the window.
  const bool selecting = addressee == Addressee::Selecting;
  XSendEvent(x.get(), to, selecting ? True : False,
             selecting ? MaskOf(type) : NoEventMask, &e);
  // Syncing makes the server handle the send before the test goes on to check the outcome.
  x.Sync();
}

// Canvas, Clear and Play are child windows found by their layout rect. MainWindow is the top
// window itself.
enum class Target { Canvas, Clear, Play, MainWindow };

struct ForgedCase : NamedCase {
  Target target;
  // types[i] is sent at points[i]. A type with no matching point is sent at a default Point.
  std::vector<int> types;  // in order, at the points / with the key below
  std::vector<Point> points;
  KeySym key = NoSymbol;
  Addressee addressee = Addressee::Owner;
};

class ForgedInputTest : public ProgramTestWithParam<ForgedCase> {
 protected:
  // The child is looked up again on each call. The final None only covers values outside the enum.
  Window TargetWindow(Target target) {
    Session& s = session();
    switch (target) {
      case Target::Canvas:
        return ChildAt(s.x(), s.mainWindow(), layout::kCanvas);
      case Target::Clear:
        return ChildAt(s.x(), s.mainWindow(), layout::kClear);
      case Target::Play:
        return ChildAt(s.x(), s.mainWindow(), layout::kPlay);
      case Target::MainWindow:
        return s.mainWindow();
    }
    return None;
  }
};

TEST_P(ForgedInputTest, ChangesNothing) {
  Session& s = Start();
  const ForgedCase& c = GetParam();
  // A real stroke comes first so that a forged clear or play would show, by wiping or replaying
  // it.
  pen().Stroke(Line({40, 60}, {400, 60}, 10));
  const Image drawing = s.CaptureCanvas();
  const Window to = TargetWindow(c.target);
  // Keycode is 0 when the case names no key; only key events use it.
  const unsigned keycode = c.key == NoSymbol ? 0 : XKeysymToKeycode(s.x().get(), c.key);
  for (std::size_t i = 0; i < c.types.size(); ++i) {
    const bool key = c.types[i] == KeyPress || c.types[i] == KeyRelease;
    // Key events take the keycode as detail and pointer events take Button1, the left button.
    Forge(s.x(), to, c.types[i], i < c.points.size() ? c.points[i] : Point{},
          key ? keycode : Button1, c.addressee);
  }
  // Compares against the drawing captured before any event was forged.
  ExpectClicked(s, pen(), drawing, Clicked::Nothing);
  EXPECT_TRUE(s.program().Running()) << "the program ended";
}

const std::vector<int> kClick{ButtonPress, ButtonRelease};
const std::vector<int> kKey{KeyPress, KeyRelease};

INSTANTIATE_TEST_SUITE_P(
    ForgedInput, ForgedInputTest,
    ::testing::Values(
        ForgedCase{"StrokeOnCanvas",
                   Target::Canvas,
                   {ButtonPress, MotionNotify, MotionNotify, ButtonRelease},
                   {{100, 200}, {250, 250}, {400, 200}, {400, 200}}},
        ForgedCase{"ClickOnClear", Target::Clear, kClick, {{36, 20}, {36, 20}}},
        ForgedCase{"ClickOnPlay", Target::Play, kClick, {{36, 20}, {36, 20}}},
        ForgedCase{"SpaceForTheFocusedClear", Target::MainWindow, kKey, {}, XK_space},
        ForgedCase{"Esc", Target::MainWindow, kKey, {}, XK_Escape},
        ForgedCase{"ClickOnClearToSelecting",
                   Target::Clear,
                   kClick,
                   {{36, 20}, {36, 20}},
                   NoSymbol,
                   Addressee::Selecting},
        ForgedCase{"ClickOnPlayToSelecting",
                   Target::Play,
                   kClick,
                   {{36, 20}, {36, 20}},
                   NoSymbol,
                   Addressee::Selecting},
        ForgedCase{"SpaceToSelecting",
                   Target::MainWindow,
                   kKey,
                   {},
                   XK_space,
                   Addressee::Selecting},
        ForgedCase{"EscToSelecting",
                   Target::MainWindow,
                   kKey,
                   {},
                   XK_Escape,
                   Addressee::Selecting}),
    CaseName());

// A plain fixture for the one case that mixes real and forged input.
class ForgedMoveTest : public ProgramTest {};

// In the middle of a real stroke, where any real move would draw.
TEST_F(ForgedMoveTest, DuringARealStrokeDrawsNothing) {
  Session& s = Start();
  // All three real points lie on y = 100. A forged move to (250, 250) that was obeyed would leave
  // ink off that line for StrayInk to find.
  const Point a{100, 100}, b{200, 100}, d{300, 100};
  pen().PressAt(a);
  pen().DrawTo(b);
  // Sent while the real button is held between two real moves. Detail 0 is unused for motion.
  Forge(s.x(), ChildAt(s.x(), s.mainWindow(), layout::kCanvas), MotionNotify, {250, 250},
        0);
  pen().DrawTo(d);
  pen().Release();
  pen().Fence();
  const Image canvas = s.CaptureCanvas();
  EXPECT_EQ(Describe(MissingInk(canvas, {a, b, d})), "none");
  EXPECT_EQ(Describe(StrayInk(canvas, {{a, b, d}}, Pen::kDrawingArea)), "none");
}

}  // namespace
}  // namespace veskaro::e2e
