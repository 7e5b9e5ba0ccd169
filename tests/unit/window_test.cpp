// The declared window's layout, focus order, start position, keys and
// initial window state.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ui/controls_extent.h"
#include "ui/event_dispatcher.h"
#include "ui/focus.h"
#include "ui/keys.h"
#include "ui/reading_order.h"
#include "ui/start_position.h"
#include "ui/window_description.h"
#include "ui/x11/x11_window_state.h"

namespace veskaro {
namespace {

const WindowDescription& kD = kWindowDescription;

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right() && b.left < a.right() && a.top < b.bottom() &&
         b.top < a.bottom();
}

// The least client area both backends keep: the visible controls' span, to
// which neither a hidden control nor the timer, wherever placed, adds.
TEST(LayoutTest, ControlsExtentSpansTheVisibleControlsOnly) {
  struct Case {
    const char* name;
    ControlId moved;
    Rect to;
    bool visible;
    Extent expected;
  };
  const Case cases[] = {
      {"as declared",
       ControlId::Button1,
       kD.Control(ControlId::Button1).rect,
       true,
       {472, 408}},
      {"timer beyond the rest", ControlId::Clock1, {900, 800, 26, 26}, false, {472, 408}},
      {"visible timer beyond the rest",
       ControlId::Clock1,
       {900, 800, 26, 26},
       true,
       {472, 408}},
      {"hidden button beyond the rest",
       ControlId::Button1,
       {600, 500, 72, 40},
       false,
       {472, 408}},
      {"visible button beyond the rest",
       ControlId::Button1,
       {600, 500, 72, 40},
       true,
       {672, 540}},
  };
  for (const Case& c : cases) {
    WindowDescription d = kD;
    for (ControlEntry& e : d.controls) {
      if (e.id != c.moved) continue;
      e.rect = c.to;
      e.visible = c.visible;
    }
    const Extent extent = ControlsExtent(d);
    EXPECT_EQ(extent.width, c.expected.width) << c.name;
    EXPECT_EQ(extent.height, c.expected.height) << c.name;
  }
}

TEST(LayoutTest, VisibleControlsDoNotOverlapAndFitInsideTheDeclaredWindow) {
  for (const ControlEntry& a : kD.controls) {
    // Client coordinates inside a window of the declared outer size, whose
    // frame takes at least a pixel on every side.
    if (a.visible) {
      EXPECT_GE(a.rect.left, 0) << a.name;
      EXPECT_GE(a.rect.top, 0) << a.name;
      EXPECT_LE(a.rect.right(), kD.window.width - 2) << a.name;
      EXPECT_LE(a.rect.bottom(), kD.window.height - 2) << a.name;
    }
    for (const ControlEntry& b : kD.controls) {
      if (&a != &b && a.visible && b.visible) {
        EXPECT_FALSE(Overlap(a.rect, b.rect)) << a.name << " " << b.name;
      }
    }
  }
}

TEST(LayoutTest, EveryBindingIsUniqueAndNamesADeclaredElement) {
  for (const EventBinding& a : kD.bindings) {
    int same = 0;
    for (const EventBinding& b : kD.bindings) {
      same += a.control == b.control && a.event == b.event;
    }
    EXPECT_EQ(same, 1);
    if (a.control != ControlId::MainWindow) {
      EXPECT_EQ(kD.Control(a.control).id, a.control);
    }
  }
}

TEST(InsideCanvasTest, EdgesOfTheClientArea) {
  struct Case {
    std::int32_t x, y;
    bool inside;
  };
  const Case cases[] = {{0, 0, true},     {447, 335, true}, {448, 0, false},
                        {0, 336, false},  {-1, 5, false},   {5, -1, false},
                        {65535, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(InsideCanvas(kD, c.x, c.y), c.inside) << c.x << "," << c.y;
  }
}

TEST(TabCycleTest, DeclaredCycleIsClearThenPlay) {
  const TabCycle cycle = MakeTabCycle(kD);
  ASSERT_EQ(cycle.size, 2u);
  EXPECT_EQ(cycle.members[0], ControlId::Button1);
  EXPECT_EQ(cycle.members[1], ControlId::Button2);
}

TEST(TabCycleTest, OrderSkipsNonStopsAndBreaksTiesByLaterDeclaration) {
  WindowDescription d = kD;
  d.controls[0] = {ControlId::Clock1,  "t", ControlKind::Timer, {}, "", true, true, 0,
                   PointerShape::Arrow};  // a timer never takes the focus
  d.controls[1].tabOrder = 5;             // 按钮2 last despite being declared first
  d.controls[3].tabStop = true;           // the canvas, hidden here
  d.controls[3].visible = false;
  const TabCycle cycle = MakeTabCycle(d);
  ASSERT_EQ(cycle.size, 2u);
  EXPECT_EQ(cycle.members[0], ControlId::Button1);
  EXPECT_EQ(cycle.members[1], ControlId::Button2);
}

TEST(FocusTrackerTest, StartsOnClearAndWrapsBothWays) {
  FocusTracker focus(kD);
  EXPECT_EQ(focus.focused(), ControlId::Button1);
  focus.Tab(false);
  EXPECT_EQ(focus.focused(), ControlId::Button2);
  focus.Tab(false);
  EXPECT_EQ(focus.focused(), ControlId::Button1);
  focus.Tab(true);
  EXPECT_EQ(focus.focused(), ControlId::Button2);
  focus.Focus(ControlId::Canvas1);  // not a member: Tab goes to the first
  focus.Tab(true);
  EXPECT_EQ(focus.focused(), ControlId::Button1);
}

std::vector<ControlId> Members(const ReadingOrder& order) {
  return {order.members.begin(),
          order.members.begin() + static_cast<std::ptrdiff_t>(order.size)};
}

TEST(ReadingOrderTest, DeclaredWindowReadsCanvasThenClearThenPlay) {
  EXPECT_EQ(Members(MakeReadingOrder(kD)),
            (std::vector<ControlId>{ControlId::Canvas1, ControlId::Button1,
                                    ControlId::Button2}));
}

// Controls moved about in a copy of the declared window: play, clear and
// the canvas, each given a place; the timer and hidden controls never count.
TEST(ReadingOrderTest, RowsFromTheTopEachFromTheLeft) {
  struct Case {
    const char* what;
    Rect play, clear, canvas;
    bool canvasVisible;
    std::vector<ControlId> expected;
  };
  using enum ControlId;
  const Case cases[] = {
      {"a row whose tops differ is still one row",
       {256, 370, 72, 40},
       {128, 368, 72, 40},
       {24, 24, 448, 336},
       true,
       {Canvas1, Button1, Button2}},
      {"a control that only touches the row's bottom starts the next row",
       {24, 408, 72, 40},
       {128, 368, 72, 40},
       {200, 368, 72, 40},
       true,
       {Button1, Canvas1, Button2}},
      {"buttons above the canvas, play on the left",
       {24, 4, 72, 40},
       {128, 4, 72, 40},
       {24, 60, 448, 336},
       true,
       {Button2, Button1, Canvas1}},
      {"a tall control on the left spans both buttons' rows",
       {256, 200, 72, 40},
       {256, 24, 72, 40},
       {24, 24, 200, 336},
       true,
       {Canvas1, Button1, Button2}},
      {"a hidden canvas is left out",
       {256, 368, 72, 40},
       {128, 368, 72, 40},
       {24, 24, 448, 336},
       false,
       {Button1, Button2}},
  };
  for (const Case& c : cases) {
    WindowDescription d = kD;
    d.controls[1].rect = c.play;
    d.controls[2].rect = c.clear;
    d.controls[3].rect = c.canvas;
    d.controls[3].visible = c.canvasVisible;
    EXPECT_EQ(Members(MakeReadingOrder(d)), c.expected) << c.what;
  }
}

TEST(StartPositionTest, CentredWithTheRemainderDroppedTowardZero) {
  struct Case {
    std::int32_t w, h;
    ScreenPoint expected;
  };
  const Case cases[] = {{1024, 768, {261, 163}},
                        {1920, 1080, {709, 319}},
                        {1025, 769, {261, 164}},
                        {400, 300, {-51, -70}}};  // smaller than the window
  for (const Case& c : cases) {
    EXPECT_EQ(StartPosition(kD.window, c.w, c.h), c.expected) << c.w << "x" << c.h;
  }
}

// Centred on the outer size that the backend passes, or at the declared
// left and top scaled like that size: 50 logical pixels are 75 at 150 %.
TEST(StartPositionTest, CentredOrAtTheDeclaredPlaceScaled) {
  struct Case {
    bool centred;
    std::int32_t dpi;
    std::int32_t outerWidth, outerHeight;
    ScreenPoint expected;
  };
  const Case cases[] = {
      {true, 96, 502, 441, {261, 163}},  {true, 144, 753, 662, {135, 53}},
      {true, 192, 1004, 882, {10, -57}}, {false, 96, 502, 441, {50, 50}},
      {false, 144, 753, 662, {75, 75}},  {false, 192, 1004, 882, {100, 100}},
      {false, 120, 628, 551, {63, 63}},  // 62.5 rounds away from zero
  };
  for (const Case& c : cases) {
    WindowSettings w = kD.window;
    w.centred = c.centred;
    w.width = c.outerWidth;
    w.height = c.outerHeight;
    EXPECT_EQ(StartPosition(w, 1024, 768, Scale::FromDpi(c.dpi)), c.expected)
        << c.centred << " at " << c.dpi;
  }
  WindowSettings elsewhere = kD.window;
  elsewhere.centred = false;
  elsewhere.left = -20;  // left of the screen, as declared
  elsewhere.top = 0;
  EXPECT_EQ(StartPosition(elsewhere, 1024, 768, Scale::FromDpi(144)),
            (ScreenPoint{-30, 0}));
}

TEST(MainWindowKeyTest, WhatEachKeyDoes) {
  struct Case {
    Key key;
    std::int32_t modifiers;
    KeyAction action;
  };
  const Case cases[] = {
      {Key::Tab, 0, KeyAction::FocusNext},
      {Key::Tab, kShift, KeyAction::FocusPrevious},
      {Key::Escape, 0, KeyAction::Close},
      {Key::Escape, kCtrl, KeyAction::Pass},
      {Key::Escape, kShift, KeyAction::Pass},
      {Key::Escape, kAlt, KeyAction::Pass},
      {Key::Return, 0, KeyAction::Swallow},
      {Key::F1, 0, KeyAction::Swallow},
      {Key::Other, 0, KeyAction::Pass},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MainWindowKeyAction(kD, c.key, c.modifiers), c.action)
        << static_cast<int>(c.key) << " " << c.modifiers;
  }
}

// The keys follow the declared window: without escCloses Esc goes on to the
// focused control, with enterMovesFocus Return is a plain Tab, and with
// help F1 goes on to the focused control.
TEST(MainWindowKeyTest, FollowsTheDeclaredSettings) {
  WindowDescription d = kD;
  d.window.escCloses = false;
  d.window.enterMovesFocus = true;
  d.window.f1Help = true;
  EXPECT_EQ(MainWindowKeyAction(d, Key::F1, 0), KeyAction::Pass);
  EXPECT_EQ(MainWindowKeyAction(d, Key::Escape, 0), KeyAction::Pass);
  EXPECT_EQ(MainWindowKeyAction(d, Key::Return, 0), KeyAction::FocusNext);
  EXPECT_EQ(MainWindowKeyAction(d, Key::Return, kShift), KeyAction::Pass);
  EXPECT_EQ(MainWindowKeyAction(d, Key::Tab, 0), KeyAction::FocusNext);
}

// Return clicks the button declared default, plain Return only; with none
// it is swallowed, and enterMovesFocus takes it before any default button.
TEST(MainWindowKeyTest, ReturnClicksTheDeclaredDefaultButton) {
  struct Case {
    const char* name;
    bool play, clear, enterMovesFocus;
    std::int32_t modifiers;
    KeyAction action;
    std::optional<ControlId> button;
  };
  const Case cases[] = {
      {"declared", false, false, false, 0, KeyAction::Swallow, std::nullopt},
      {"play", true, false, false, 0, KeyAction::ClickDefault, ControlId::Button2},
      {"clear", false, true, false, 0, KeyAction::ClickDefault, ControlId::Button1},
      {"both: first declared", true, true, false, 0, KeyAction::ClickDefault,
       ControlId::Button2},
      {"play with Shift", true, false, false, kShift, KeyAction::Swallow,
       ControlId::Button2},
      {"play with Ctrl", true, false, false, kCtrl, KeyAction::Swallow,
       ControlId::Button2},
      {"play with Alt", true, false, false, kAlt, KeyAction::Swallow, ControlId::Button2},
      {"play, enter moves focus", true, false, true, 0, KeyAction::FocusNext,
       ControlId::Button2},
  };
  for (const Case& c : cases) {
    WindowDescription d = kD;
    d.buttons[0].defaultButton = c.play;
    d.buttons[1].defaultButton = c.clear;
    d.window.enterMovesFocus = c.enterMovesFocus;
    EXPECT_EQ(MainWindowKeyAction(d, Key::Return, c.modifiers), c.action) << c.name;
    EXPECT_EQ(DefaultButton(d), c.button) << c.name;
    // Only Return reaches the default button.
    EXPECT_EQ(MainWindowKeyAction(d, Key::Space, 0), KeyAction::Pass) << c.name;
    EXPECT_EQ(MainWindowKeyAction(d, Key::Other, c.modifiers), KeyAction::Pass) << c.name;
  }
}

TEST(MainWindowKeyTest, SpacePushesTheFocusedButtonUnlessAltIsHeld) {
  EXPECT_EQ(MainWindowKeyAction(kD, Key::Space, 0), KeyAction::Pass);
  EXPECT_TRUE(PushesFocusedButton(Key::Space, 0));
  EXPECT_TRUE(PushesFocusedButton(Key::Space, kCtrl | kShift));
  EXPECT_FALSE(PushesFocusedButton(Key::Space, kAlt));
  EXPECT_FALSE(PushesFocusedButton(Key::Return, 0));
  EXPECT_TRUE(ReleasesFocusedButton(Key::Space));
  EXPECT_FALSE(ReleasesFocusedButton(Key::Other));
}

// The initial _NET_WM_STATE asks for nothing at the declared settings, so
// that no property is sent, and for each flipped setting its own atom.
TEST(InitialWindowStateTest, OneAtomPerFlippedSetting) {
  struct Case {
    bool showInTaskbar, alwaysOnTop;
    std::vector<long> expected;
  };
  const x11::WindowStateAtoms atoms{.skipTaskbar = 301, .above = 302};
  const Case cases[] = {
      {true, false, {}},
      {false, false, {301}},
      {true, true, {302}},
      {false, true, {301, 302}},
  };
  for (const Case& c : cases) {
    WindowSettings w = kD.window;
    w.showInTaskbar = c.showInTaskbar;
    w.alwaysOnTop = c.alwaysOnTop;
    EXPECT_EQ(InitialWindowState(w, atoms), c.expected)
        << c.showInTaskbar << " " << c.alwaysOnTop;
  }
  EXPECT_TRUE(InitialWindowState(kD.window, atoms).empty());
}

}  // namespace
}  // namespace veskaro
