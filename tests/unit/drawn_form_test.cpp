// The drawn form that X11 and Wayland share: which events their native
// input raises on the buttons, the focus and the window, and what it asks
// them to paint.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ui/drawn/form.h"

namespace veskaro::drawn {
namespace {

// Gives each control the short name the expected logs use: Button1 logs as "clear" and Button2 as
// "play". A value outside the listed enumerators logs as "?".
std::string NameOf(ControlId id) {
  switch (id) {
    case ControlId::MainWindow:
      return "window";
    case ControlId::Button1:
      return "clear";
    case ControlId::Button2:
      return "play";
    case ControlId::Canvas1:
      return "canvas";
    case ControlId::Clock1:
      return "clock";
  }
  return "?";
}

// Any event not listed here logs as "other", so a case only matches if the form raises just the
// events that are named.
std::string NameOf(Event e) {
  switch (e) {
    case Event::GotFocus:
      return "GotFocus";
    case Event::LostFocus:
      return "LostFocus";
    case Event::KeyDown:
      return "KeyDown";
    case Event::KeyUp:
      return "KeyUp";
    case Event::Char:
      return "Char";
    case Event::Clicked:
      return "Clicked";
    case Event::LeftDown:
      return "LeftDown";
    case Event::LeftUp:
      return "LeftUp";
    case Event::CanClose:
      return "CanClose";
    case Event::Shown:
      return "Shown";
    case Event::SizeChanged:
      return "SizeChanged";
    default:
      return "other";
  }
}

using Log = std::vector<std::string>;

// Records each raised event as one "control event" string, in order. Every case compares this log
// as a whole against its expected list.
class LoggingRaiser final : public EventRaiser {
 public:
  // The pointer arguments are dropped, so two raises that differ only in where the pointer was log
  // the same string.
  void Raise(ControlId control, Event event, PointerArgs = {}) override {
    log.push_back(NameOf(control) + " " + NameOf(event));
  }
  Log log;
};

// The last picture asked of each button.
class RecordingSurface final : public ButtonSurface {
 public:
  // What a button looked like when it was last painted: where it was, and its sunken and
  // focus-mark states as the button reported them.
  struct Picture {
    Rect place;
    bool sunken, marked;
  };
  // Each call overwrites the entry for that id, so `shown` keeps only the latest picture of each
  // button. `paints` counts every call.
  void PaintButton(ControlId id, const Rect& place, const PushButton& button) override {
    shown[id] = {place, button.sunken(), button.focusMarked()};
    ++paints;
  }
  // Looked up with operator[], a button that was never painted gets a value-initialised Picture,
  // which reads as neither sunken nor marked.
  std::map<ControlId, Picture> shown;
  int paints = 0;
};

// The declared buttons, logical pixels: clear at 128,368 and play at
// 256,368, each 72 × 40; clear has the focus first.
constexpr Point kOnClear{150, 380}, kOnPlay{270, 390}, kBeside{230, 380};

// One scripted input. FormDriver::RunStep turns each one into exactly one call on the form.
enum class Do {
  Activate,
  Deactivate,
  Tab,
  ShiftTab,
  Esc,
  Return,
  SpaceDown,
  AltSpaceDown,
  SpaceUp,
  Letter,   // a key that types
  Arrow,    // a key that does not
  PressAt,  // the left button at `at`, the window's logical pixels
  MoveTo,   // the pointer to `at`
  Leave,    // the pointer left the window
  Release,  // the left button, where the pointer is
  Cancel,   // the press's device can no longer release it
  PressOn,  // the left button on button `id`'s own window, at `at` there
  ReleaseOn,
  EnterOn,
  LeaveOn,
};

// `at` defaults to the origin and `id` to Button2, so the PressOn, ReleaseOn, EnterOn and LeaveOn
// steps act on play unless another id is given.
struct Step {
  Do what;
  Point at{};
  ControlId id = ControlId::Button2;
};

// Drives a Form through scripted steps. It keeps what the form raised, what it painted, where the
// pointer is and what each pointer call answered.
class FormDriver {
 public:
  // `events` and `surface` are declared before `form`, so both are built before the form's
  // constructor receives them. Reordering those members would hand the form unbuilt objects.
  explicit FormDriver(const WindowDescription& d = kWindowDescription,
                      const Scale& scale = Scale{})
      : form(events, surface, scale, d) {}

  void Run(const std::vector<Step>& steps) {
    for (const Step& s : steps) RunStep(s);
  }

  // The third argument of KeyPressed tells whether the key types a character. Letter and Space
  // pass true and so raise Char; Arrow and the other keys pass false and raise no Char.
  void RunStep(const Step& s) {
    switch (s.what) {
      case Do::Activate:
        // Activate's result is discarded with void(), so this case returns void like the others.
        return void(form.Activate(true));
      case Do::Deactivate:
        return void(form.Activate(false));
      case Do::Tab:
        return form.KeyPressed(Key::Tab, 0, false);
      case Do::ShiftTab:
        return form.KeyPressed(Key::Tab, kShift, false);
      case Do::Esc:
        return form.KeyPressed(Key::Escape, 0, false);
      case Do::Return:
        return form.KeyPressed(Key::Return, 0, false);
      case Do::SpaceDown:
        return form.KeyPressed(Key::Space, 0, true);
      case Do::AltSpaceDown:
        return form.KeyPressed(Key::Space, kAlt, true);
      case Do::SpaceUp:
        return form.KeyReleased(Key::Space);
      case Do::Letter:
        return form.KeyPressed(Key::Other, 0, true);
      case Do::Arrow:
        return form.KeyPressed(Key::Other, 0, false);
      // Pointer steps keep the position, so a later Release reports where the pointer now is. Each
      // of these steps appends the form's answer to `taken`.
      case Do::PressAt:
        pointer = s.at;
        taken.push_back(form.PressAt(s.at));
        return;
      case Do::MoveTo:
        pointer = s.at;
        taken.push_back(form.PointerAt(pointer));
        return;
      // After Leave the pointer is empty, so a following Release passes nullopt, the same as
      // Cancel does.
      case Do::Leave:
        pointer.reset();
        taken.push_back(form.PointerAt(pointer));
        return;
      case Do::Release:
        taken.push_back(form.ReleaseHeld(pointer));
        return;
      case Do::Cancel:
        taken.push_back(form.ReleaseHeld(std::nullopt));
        return;
      // These steps go to a button's own window, in that window's coordinates. They add nothing to
      // `taken`.
      case Do::PressOn:
        return form.ButtonPressed(s.id, s.at);
      case Do::ReleaseOn:
        return form.ButtonReleased(s.id, s.at);
      case Do::EnterOn:
        return form.ButtonCrossed(s.id, true);
      case Do::LeaveOn:
        return form.ButtonCrossed(s.id, false);
    }
  }

  LoggingRaiser events;
  RecordingSurface surface;
  Form form;
  // Empty until the first PressAt or MoveTo, and again after Leave.
  std::optional<Point> pointer;
  // What each pointer call said: whether the buttons took it.
  std::vector<bool> taken;
};

// `focused` defaults to Button1 because clear holds the focus when a form is new.
struct Case {
  const char* name;
  std::vector<Step> steps;
  Log raised;
  ControlId focused = ControlId::Button1;
};

// Each case gets a fresh driver, so no focus, hold or log carries over from one case to the next.
// Both the full event log and the final focus must match.
void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    FormDriver driver;
    driver.Run(c.steps);
    EXPECT_EQ(driver.events.log, c.raised) << c.name;
    EXPECT_EQ(driver.form.focused(), c.focused) << c.name;
  }
}

// In an inactive window Tab still moves the focus, but nothing is raised. Activating raises
// GotFocus on whichever button holds the focus, and a second Activate(true) or Activate(false) in
// a row raises nothing.
TEST(DrawnFormTest, TabMovesTheFocusAndOnlyAnActiveWindowRaisesItsEvents) {
  ExpectCases({
      {"Tab while inactive, silently", {{Do::Tab}}, {}, ControlId::Button2},
      {"Tab while active",
       {{Do::Activate}, {Do::Tab}},
       {"clear GotFocus", "clear LostFocus", "play GotFocus"},
       ControlId::Button2},
      {"Shift+Tab wraps backwards",
       {{Do::Activate}, {Do::ShiftTab}},
       {"clear GotFocus", "clear LostFocus", "play GotFocus"},
       ControlId::Button2},
      {"Tab twice comes back", {{Do::Tab}, {Do::Tab}}, {}, ControlId::Button1},
      {"activation hands the focus back to the button that had it",
       {{Do::Activate}, {Do::Tab}, {Do::Deactivate}, {Do::Activate}},
       {"clear GotFocus", "clear LostFocus", "play GotFocus", "play LostFocus",
        "play GotFocus"},
       ControlId::Button2},
      {"activated twice raises once",
       {{Do::Activate}, {Do::Activate}, {Do::Deactivate}, {Do::Deactivate}},
       {"clear GotFocus", "clear LostFocus"}},
      {"a press on a button takes the focus to it first",
       {{Do::Activate}, {Do::PressAt, kOnPlay}},
       {"clear GotFocus", "clear LostFocus", "play GotFocus", "play LeftDown"},
       ControlId::Button2},
      {"a press on the focused button moves nothing",
       {{Do::Activate}, {Do::PressAt, kOnClear}},
       {"clear GotFocus", "clear LeftDown"}},
  });
}

// Key events go to the focused button. Space clicks on its release only if that button still has
// the focus and Alt was not held; Esc raises CanClose, and every key after it is ignored.
TEST(DrawnFormTest, KeysRaiseOnTheFocusedControlAndSpaceClicksIt) {
  ExpectCases({
      {"Space pressed and released",
       {{Do::SpaceDown}, {Do::SpaceUp}},
       {"clear KeyDown", "clear Char", "clear KeyUp", "clear Clicked"}},
      {"Space on the button Tab moved to",
       {{Do::Tab}, {Do::SpaceDown}, {Do::SpaceUp}},
       {"play KeyDown", "play Char", "play KeyUp", "play Clicked"},
       ControlId::Button2},
      {"Alt+Space belongs to the window menu",
       {{Do::AltSpaceDown}, {Do::SpaceUp}},
       {"clear KeyDown", "clear Char", "clear KeyUp"}},
      {"the focus gone before the release",
       {{Do::Activate}, {Do::SpaceDown}, {Do::Tab}, {Do::SpaceUp}},
       {"clear GotFocus", "clear KeyDown", "clear Char", "clear LostFocus",
        "play GotFocus", "play KeyUp"},
       ControlId::Button2},
      {"a key that types, and one that does not",
       {{Do::Letter}, {Do::Arrow}},
       {"clear KeyDown", "clear Char", "clear KeyDown"}},
      {"Return with no default button does nothing", {{Do::Return}}, {}},
      {"Esc asks to close, and then no key counts",
       {{Do::Esc}, {Do::Letter}, {Do::Tab}, {Do::SpaceUp}},
       {"window CanClose"}},
  });
}

// Return raises Clicked on the default button and leaves the focus where it was, here on clear.
TEST(DrawnFormTest, ReturnClicksTheDefaultButtonWhereverTheFocusIs) {
  WindowDescription playDefault = kWindowDescription;
  playDefault.buttons[0].defaultButton = true;  // play
  FormDriver driver(playDefault);
  driver.Run({{Do::Return}});
  EXPECT_EQ(driver.events.log, Log{"play Clicked"});
  EXPECT_EQ(driver.form.focused(), ControlId::Button1);
}

// RequestClose marks the form closed and raises CanClose once. Destroyed marks it closed without
// raising anything.
TEST(DrawnFormTest, ClosingRaisesCanCloseOnceAskedAndNothingWhenDestroyed) {
  FormDriver asked;
  EXPECT_FALSE(asked.form.closed());
  asked.form.RequestClose();
  EXPECT_TRUE(asked.form.closed());
  EXPECT_EQ(asked.events.log, Log{"window CanClose"});

  FormDriver destroyed;
  destroyed.form.Destroyed();
  EXPECT_TRUE(destroyed.form.closed());
  EXPECT_EQ(destroyed.events.log, Log{});
}

// A button clicks when the left button goes down and comes up over it; a
// release elsewhere, or none, lets it go unclicked.
TEST(DrawnFormTest, APressAndReleaseOverTheSameButtonClicksIt) {
  // These points are in play's own window, which is 72 × 40. So x 80 lies right of it and y -1
  // lies above it.
  constexpr Point kInside{10, 10}, kRight{80, 10}, kAbove{10, -1};
  ExpectCases({
      {"press and release inside its window",
       {{Do::PressOn, kInside}, {Do::ReleaseOn, kInside}},
       {"play LeftDown", "play LeftUp", "play Clicked"},
       ControlId::Button2},
      {"released beside its window",
       {{Do::PressOn, kInside}, {Do::ReleaseOn, kRight}},
       {"play LeftDown", "play LeftUp"},
       ControlId::Button2},
      {"released above its window",
       {{Do::PressOn, kInside}, {Do::ReleaseOn, kAbove}},
       {"play LeftDown", "play LeftUp"},
       ControlId::Button2},
      {"a release without a press", {{Do::ReleaseOn, kInside}}, {"play LeftUp"}},
      {"press and release over the window",
       {{Do::PressAt, kOnPlay}, {Do::Release}},
       {"play LeftDown", "play LeftUp", "play Clicked"},
       ControlId::Button2},
      {"dragged off and released on the other button",
       {{Do::PressAt, kOnPlay}, {Do::MoveTo, kOnClear}, {Do::Release}},
       {"play LeftDown", "play LeftUp"},
       ControlId::Button2},
      {"dragged off and back",
       {{Do::PressAt, kOnPlay},
        {Do::MoveTo, kBeside},
        {Do::MoveTo, kOnPlay},
        {Do::Release}},
       {"play LeftDown", "play LeftUp", "play Clicked"},
       ControlId::Button2},
      {"released after the pointer left the window",
       {{Do::PressAt, kOnPlay}, {Do::Leave}, {Do::Release}},
       {"play LeftDown", "play LeftUp"},
       ControlId::Button2},
      {"the press cancelled over the button",
       {{Do::PressAt, kOnPlay}, {Do::Cancel}},
       {"play LeftDown", "play LeftUp"},
       ControlId::Button2},
      {"the window deactivated while held",
       {{Do::Activate}, {Do::PressAt, kOnClear}, {Do::Deactivate}, {Do::Release}},
       {"clear GotFocus", "clear LeftDown", "clear LostFocus", "clear LeftUp"}},
      {"a press beside the buttons", {{Do::PressAt, kBeside}, {Do::Release}}, {}},
  });
}

// While a button is held, the pointer is the button's: the window beside
// it sees neither moves nor the release.
TEST(DrawnFormTest, AHeldButtonTakesThePointerUntilItIsReleased) {
  // The `taken` list is what each pointer call in `steps` answered, in order.
  struct PointerCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<bool> taken;
  };
  const PointerCase cases[] = {
      {"nothing held",
       {{Do::MoveTo, kOnPlay}, {Do::Release}, {Do::Cancel}},
       {false, false, false}},
      {"held, moved anywhere, released",
       {{Do::PressAt, kOnPlay},
        {Do::MoveTo, kBeside},
        {Do::Leave},
        {Do::Release},
        {Do::MoveTo, kBeside}},
       {true, true, true, true, false}},
      {"beside the buttons",
       {{Do::PressAt, kBeside}, {Do::MoveTo, kOnPlay}, {Do::Release}},
       {false, false, false}},
      {"held, then cancelled",
       {{Do::PressAt, kOnClear}, {Do::Cancel}, {Do::Release}},
       {true, true, false}},
  };
  for (const PointerCase& c : cases) {
    FormDriver driver;
    driver.Run(c.steps);
    EXPECT_EQ(driver.taken, c.taken) << c.name;
    // Every case ends with no hold: either the press was released, it was cancelled, or it never
    // landed on a button.
    EXPECT_FALSE(driver.form.holding()) << c.name;
  }
}

// Each button covers 72 × 40 from its corner: clear spans x 128–199 and y 368–407. So 200,380 and
// 150,408 fall one pixel past it, and 127,380 one pixel before it.
TEST(DrawnFormTest, ButtonAtFindsTheButtonUnderTheLogicalPointAndNoneElsewhere) {
  FormDriver driver;
  struct Hit {
    Point at;
    std::optional<ControlId> button;
  };
  const Hit hits[] = {
      {{128, 368}, ControlId::Button1}, {{199, 407}, ControlId::Button1},
      {{200, 380}, std::nullopt},       {{150, 408}, std::nullopt},
      {{127, 380}, std::nullopt},       {{256, 368}, ControlId::Button2},
      {{327, 407}, ControlId::Button2}, {{100, 100}, std::nullopt},
  };
  for (const Hit& h : hits) {
    EXPECT_EQ(driver.form.ButtonAt(h.at), h.button) << h.at.x << "," << h.at.y;
  }
}

// The picture follows: the mark on the focused button of an active window
// only, sunken while held with the pointer over it.
TEST(DrawnFormTest, ThePicturesShowTheFocusAndTheHold) {
  struct Seen {
    bool clearMarked, playMarked, playSunken;
  };
  struct PictureCase {
    const char* name;
    std::vector<Step> steps;
    Seen seen;
  };
  const PictureCase cases[] = {
      {"inactive", {}, {false, false, false}},
      {"active", {{Do::Activate}}, {true, false, false}},
      {"active, Tab", {{Do::Activate}, {Do::Tab}}, {false, true, false}},
      {"inactive, Tab", {{Do::Tab}}, {false, false, false}},
      {"held", {{Do::Activate}, {Do::PressAt, kOnPlay}}, {false, true, true}},
      {"held, pointer off",
       {{Do::PressAt, kOnPlay}, {Do::MoveTo, kBeside}},
       {false, false, false}},
      {"held, pointer off and back",
       {{Do::PressAt, kOnPlay}, {Do::MoveTo, kBeside}, {Do::MoveTo, kOnPlay}},
       {false, false, true}},
      {"held in its window, pointer out",
       {{Do::PressOn, {5, 5}}, {Do::LeaveOn}},
       {false, false, false}},
      {"held in its window, pointer out and in",
       {{Do::PressOn, {5, 5}}, {Do::LeaveOn}, {Do::EnterOn}},
       {false, false, true}},
      {"released", {{Do::PressAt, kOnPlay}, {Do::Release}}, {false, false, false}},
      {"Space held", {{Do::Tab}, {Do::SpaceDown}}, {false, false, true}},
  };
  for (const PictureCase& c : cases) {
    FormDriver driver;
    // Both buttons are painted once before the steps, so each has an entry even if no step
    // repaints it.
    driver.form.PaintButtons();
    driver.Run(c.steps);
    // A picture that was never repainted after a step keeps its earlier state. That is how
    // "released" shows play neither sunken nor marked.
    auto& shown = driver.surface.shown;
    EXPECT_EQ(shown[ControlId::Button1].marked, c.seen.clearMarked) << c.name;
    EXPECT_EQ(shown[ControlId::Button2].marked, c.seen.playMarked) << c.name;
    EXPECT_EQ(shown[ControlId::Button2].sunken, c.seen.playSunken) << c.name;
  }
}

// At another scale the buttons take their new places and sizes, each
// painted, and a hold or a mark survives the change.
TEST(DrawnFormTest, AnotherScaleMovesTheButtonsAndKeepsWhatTheyHold) {
  FormDriver driver;
  // Leaves the window active, with the focus on play and play held under the pointer.
  driver.Run({{Do::Activate}, {Do::Tab}, {Do::PressAt, kOnPlay}});
  // Reset so that only the paints caused by the new scale are counted: 2 means one for each
  // button.
  driver.surface.paints = 0;
  driver.form.SetScale(Scale::FromDpi(192));
  EXPECT_EQ(driver.surface.paints, 2);
  // At 192 DPI every logical size doubles: play's corner 256,368 becomes 512,736 and its 72 × 40
  // becomes 144 × 80.
  const RecordingSurface::Picture play = driver.surface.shown[ControlId::Button2];
  EXPECT_EQ(play.place.left, 512);
  EXPECT_EQ(play.place.top, 736);
  EXPECT_EQ(play.place.width, 144);
  EXPECT_EQ(play.place.height, 80);
  EXPECT_TRUE(play.marked);
  EXPECT_TRUE(play.sunken);
  // The release at the button's far corner, inside only at the new size.
  driver.events.log.clear();
  // The move and release are given in logical pixels. The Clicked shows the hold made before the
  // scale change is still in force.
  driver.Run({{Do::MoveTo, {327, 407}}, {Do::Release}});
  EXPECT_EQ(driver.events.log, (Log{"play LeftUp", "play Clicked"}));
}

// Shown at each map; SizeChanged at the first size reported and at each
// other one, never for the same again.
TEST(DrawnFormTest, SizeChangedOnlyWhenTheSizeDiffersFromTheLastReported) {
  struct SizeCase {
    const char* name;
    std::vector<Extent> sizes;
    std::size_t raised;
  };
  // A size equal to the last one reported raises nothing. Returning to an earlier size after a
  // different one raises again, so the comparison is only with the last.
  const SizeCase cases[] = {
      {"none", {}, 0},
      {"the first", {{496, 416}}, 1},
      {"the same again", {{496, 416}, {496, 416}}, 1},
      {"wider", {{496, 416}, {1024, 416}}, 2},
      {"taller", {{496, 416}, {496, 768}}, 2},
      {"back to the first", {{496, 416}, {992, 832}, {496, 416}}, 3},
  };
  for (const SizeCase& c : cases) {
    FormDriver driver;
    for (const Extent& size : c.sizes) driver.form.Resized(size);
    EXPECT_EQ(driver.events.log, Log(c.raised, "window SizeChanged")) << c.name;
  }
  FormDriver driver;
  // Shown is not deduplicated: two calls raise it twice.
  driver.form.Shown();
  driver.form.Shown();
  EXPECT_EQ(driver.events.log, (Log{"window Shown", "window Shown"}));
}

}  // namespace
}  // namespace veskaro::drawn
