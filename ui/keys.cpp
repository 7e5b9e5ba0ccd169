#include "ui/keys.h"

namespace veskaro {

KeyAction MainWindowKeyAction(const WindowSettings& window, Key key,
                              std::int32_t modifiers) {
  const bool plain = (modifiers & (kCtrl | kShift | kAlt)) == 0;
  switch (key) {
    case Key::Tab:
      if ((modifiers & (kCtrl | kAlt)) != 0) return KeyAction::Pass;
      return (modifiers & kShift) != 0 ? KeyAction::FocusPrevious : KeyAction::FocusNext;
    case Key::Escape:
      return plain && window.escCloses ? KeyAction::Close : KeyAction::Pass;
    case Key::Return:
      if (window.enterMovesFocus) return plain ? KeyAction::FocusNext : KeyAction::Pass;
      return KeyAction::Swallow;  // no default button is declared
    case Key::F1:
      return window.f1Help ? KeyAction::Pass : KeyAction::Swallow;
    case Key::Space:
    case Key::Other:
      return KeyAction::Pass;
  }
  return KeyAction::Pass;
}

bool PushesFocusedButton(Key key, std::int32_t modifiers) {
  return key == Key::Space && (modifiers & kAlt) == 0;
}

}  // namespace veskaro
