// The Win32 window styles that the declared settings give, each setting
// flipped on its own: the bit it owns changes, and no other.
#include "ui/win32/win32_styles.h"

#include <gtest/gtest.h>

namespace veskaro::win32 {
namespace {

// Every case starts from a copy of the declared description, so each expectation is measured
// against the declared settings and nothing else.
const WindowDescription& kD = kWindowDescription;

TEST(Win32StyleTest, DeclaredMainWindow) {
  // The declared window has a caption, a system menu and a minimize box, but neither WS_THICKFRAME
  // nor WS_MAXIMIZEBOX; WS_OVERLAPPED adds no bit of its own.
  EXPECT_EQ(MainWindowStyle(kD.window), DWORD{WS_OVERLAPPED | WS_CLIPCHILDREN |
                                              WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX});
  EXPECT_EQ(MainWindowExStyle(kD.window), DWORD{0});
}

// Each case flips one setting away from its declared value. The expected style is (declared |
// style) & ~cleared: "minimizeBox off" leaves WS_OVERLAPPED | WS_CLIPCHILDREN | WS_CAPTION |
// WS_SYSMENU.
TEST(Win32StyleTest, EachWindowSettingOwnsItsBit) {
  struct Case {
    const char* name;
    // The flip changes only the copy it is given.
    void (*flip)(WindowSettings&);
    DWORD style, exStyle;  // set beyond the declared ones
    DWORD cleared;         // taken from the declared ones
  };
  const Case cases[] = {
      {"enabled off", [](WindowSettings& w) { w.enabled = false; }, WS_DISABLED, 0, 0},
      {"showInTaskbar off", [](WindowSettings& w) { w.showInTaskbar = false; }, 0,
       WS_EX_TOOLWINDOW, 0},
      {"alwaysOnTop on", [](WindowSettings& w) { w.alwaysOnTop = true; }, 0,
       WS_EX_TOPMOST, 0},
      {"maximizeBox on", [](WindowSettings& w) { w.maximizeBox = true; }, WS_MAXIMIZEBOX,
       0, 0},
      {"fixedBorder off", [](WindowSettings& w) { w.fixedBorder = false; }, WS_THICKFRAME,
       0, 0},
      {"minimizeBox off", [](WindowSettings& w) { w.minimizeBox = false; }, 0, 0,
       WS_MINIMIZEBOX},
      // Settings that no style carries leave both alone.
      {"movable off", [](WindowSettings& w) { w.movable = false; }, 0, 0, 0},
      {"centred off", [](WindowSettings& w) { w.centred = false; }, 0, 0, 0},
  };
  const DWORD declared = MainWindowStyle(kD.window);
  const DWORD declaredEx = MainWindowExStyle(kD.window);
  for (const Case& c : cases) {
    // A fresh copy each time, so one case's flip never carries into the next.
    WindowSettings w = kD.window;
    c.flip(w);
    EXPECT_EQ(MainWindowStyle(w), (declared | c.style) & ~c.cleared) << c.name;
    // No cleared mask here: the declared extended style is 0, so there is nothing to take away.
    EXPECT_EQ(MainWindowExStyle(w), declaredEx | c.exStyle) << c.name;
  }
}

// The flipped settings must combine: WS_EX_TOOLWINDOW and WS_EX_TOPMOST both appear, and the
// disabled bit survives beside them.
TEST(Win32StyleTest, EveryFlippedSettingTogether) {
  WindowSettings w = kD.window;
  w.enabled = false;
  w.showInTaskbar = false;
  w.alwaysOnTop = true;
  EXPECT_EQ(MainWindowStyle(w) & WS_DISABLED, DWORD{WS_DISABLED});
  EXPECT_EQ(MainWindowExStyle(w), DWORD{WS_EX_TOOLWINDOW | WS_EX_TOPMOST});
}

// BS_PUSHBUTTON is 0: a default button is told by its type field, not by a
// set bit, so the type is compared whole.
TEST(Win32StyleTest, ButtonStyleFollowsItsSettings) {
  struct Case {
    const char* name;
    ButtonSettings settings;
    DWORD type;
    DWORD present, absent;
  };
  // Every case reuses the first declared button's id, so all of them are styled against the same
  // control entry.
  const ButtonSettings declared = kD.buttons[0];
  const Case cases[] = {
      {"declared", declared, BS_PUSHBUTTON, BS_CENTER | BS_VCENTER | BS_MULTILINE, 0},
      {"default",
       {.id = declared.id,
        .defaultButton = true,
        .centredHorizontally = true,
        .centredVertically = true,
        .multiline = true},
       BS_DEFPUSHBUTTON,
       BS_CENTER | BS_VCENTER | BS_MULTILINE,
       0},
      {"left, top, one line",
       {.id = declared.id,
        .defaultButton = false,
        .centredHorizontally = false,
        .centredVertically = false,
        .multiline = false},
       BS_PUSHBUTTON,
       0,
       BS_CENTER | BS_VCENTER | BS_MULTILINE},
      {"centred across only",
       {.id = declared.id,
        .defaultButton = false,
        .centredHorizontally = true,
        .centredVertically = false,
        .multiline = false},
       BS_PUSHBUTTON,
       BS_CENTER,
       BS_VCENTER | BS_MULTILINE},
  };
  const ControlEntry& entry = kD.Control(declared.id);
  for (const Case& c : cases) {
    const DWORD style = ButtonStyle(entry, c.settings);
    // BS_PUSHBUTTON is 0, so the masked type field is compared whole rather than tested as a set
    // bit.
    EXPECT_EQ(style & BS_TYPEMASK, c.type) << c.name;
    // BS_CENTER is BS_LEFT | BS_RIGHT: all of its bits, or none.
    EXPECT_EQ(style & c.present, c.present) << c.name;
    // An absent BS_CENTER means neither BS_LEFT nor BS_RIGHT may be set.
    EXPECT_EQ(style & c.absent, DWORD{0}) << c.name;
    // Whatever the settings, a button is always a child window and a tab stop.
    EXPECT_EQ(style & (WS_CHILD | WS_TABSTOP), DWORD{WS_CHILD | WS_TABSTOP}) << c.name;
  }
}

// Only SC_MOVE is refused, and only when the window is not movable; close, minimize and size
// always pass.
TEST(Win32StyleTest, OnlyAWindowThatIsNotMovableRefusesMove) {
  struct Case {
    bool movable;
    WPARAM command;
    bool refused;
  };
  const Case cases[] = {
      {true, SC_MOVE, false},
      {false, SC_MOVE, true},
      {false, SC_MOVE | HTCAPTION, true},  // a drag on the caption
      {false, SC_CLOSE, false},
      {false, SC_MINIMIZE, false},
      {false, SC_SIZE, false},
  };
  for (const Case& c : cases) {
    WindowSettings w = kD.window;
    w.movable = c.movable;
    // Printed in hex so that the low hit-test bits of a command like SC_MOVE | HTCAPTION can be
    // read.
    EXPECT_EQ(RefusesSystemCommand(w, c.command), c.refused)
        << c.movable << " " << std::hex << c.command;
  }
}

}  // namespace
}  // namespace veskaro::win32
