// What every backend's main window does with a key the key rules take, and
// the one table from X11's and xkb's keysyms to those keys.
#include "ui/key_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/keysym_keys.h"

#if __has_include(<X11/keysym.h>)
#include <X11/keysym.h>
#define VESKARO_HAVE_X_KEYSYMS 1
#endif
#if __has_include(<xkbcommon/xkbcommon-keysyms.h>)
#include <xkbcommon/xkbcommon-keysyms.h>
#define VESKARO_HAVE_XKB_KEYSYMS 1
#endif

namespace veskaro {
namespace {

// Notes each call, in order.
class NotingTarget final : public KeyActionTarget {
 public:
  std::vector<std::string> calls;

  void StepFocus(bool backwards) override {
    calls.push_back(backwards ? "focus back" : "focus on");
  }
  void RequestClose() override { calls.push_back("close"); }
  void Click(ControlId button) override {
    calls.push_back(button == ControlId::Button2 ? "click play" : "click other");
  }
};

TEST(ApplyKeyActionTest, EachActionReachesTheTargetOnceAndOnlyPassGoesOn) {
  WindowDescription playDefault = kWindowDescription;
  playDefault.buttons[0].defaultButton = true;
  struct Case {
    const char* name;
    KeyAction action;
    const WindowDescription& d;
    bool ends;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"next", KeyAction::FocusNext, kWindowDescription, true, {"focus on"}},
      {"previous", KeyAction::FocusPrevious, kWindowDescription, true, {"focus back"}},
      {"close", KeyAction::Close, kWindowDescription, true, {"close"}},
      {"default button", KeyAction::ClickDefault, playDefault, true, {"click play"}},
      {"no default button", KeyAction::ClickDefault, kWindowDescription, true, {}},
      {"swallowed", KeyAction::Swallow, kWindowDescription, true, {}},
      {"passed on", KeyAction::Pass, playDefault, false, {}},
  };
  for (const Case& c : cases) {
    NotingTarget target;
    EXPECT_EQ(ApplyKeyAction(c.action, target, c.d), c.ends) << c.name;
    EXPECT_EQ(target.calls, c.calls) << c.name;
  }
}

// Each key the rules tell apart, by both spellings of its keysym: the one
// table holds both only while they are the same numbers.
TEST(KeysymKeysTest, XAndXkbKeysymsGiveTheSameKeys) {
  struct Case {
    const char* name;
    std::uint32_t x, xkb;
    Key key;
  };
  const Case cases[] = {
#if defined(VESKARO_HAVE_X_KEYSYMS) && defined(VESKARO_HAVE_XKB_KEYSYMS)
    {"Tab", XK_Tab, XKB_KEY_Tab, Key::Tab},
    {"Shift+Tab", XK_ISO_Left_Tab, XKB_KEY_ISO_Left_Tab, Key::Tab},
    {"Escape", XK_Escape, XKB_KEY_Escape, Key::Escape},
    {"Return", XK_Return, XKB_KEY_Return, Key::Return},
    {"keypad Enter", XK_KP_Enter, XKB_KEY_KP_Enter, Key::Return},
    {"F1", XK_F1, XKB_KEY_F1, Key::F1},
    {"space", XK_space, XKB_KEY_space, Key::Space},
    {"F2", XK_F2, XKB_KEY_F2, Key::Other},
    {"a", XK_a, XKB_KEY_a, Key::Other},
    {"keypad Tab", XK_KP_Tab, XKB_KEY_KP_Tab, Key::Other},
    {"no symbol", 0, XKB_KEY_NoSymbol, Key::Other},
#endif
    {"not a keysym", 0xffffffffu, 0xffffffffu, Key::Other},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.x, c.xkb) << c.name;
    EXPECT_EQ(KeyOfKeysym(c.x), c.key) << c.name;
  }
}

}  // namespace
}  // namespace veskaro
