/*
 * Holds the key rules shared by the backends. DefaultButton finds the button Return clicks,
 * MainWindowKeyAction chooses what the window does with a key before its control sees it, and
 * PushesFocusedButton decides when Space holds a button.
 */
#include "ui/keys.h"

namespace veskaro {

std::optional<ControlId> DefaultButton(const WindowDescription& d) {
  for (const ButtonSettings& b : d.buttons) {
    if (b.defaultButton) return b.id;
  }
  return std::nullopt;
}

KeyAction MainWindowKeyAction(const WindowDescription& d, Key key,
                              std::int32_t modifiers) {
  const WindowSettings& window = d.window;
  // "Plain" means no Ctrl, Shift or Alt; any other bits in `modifiers` are ignored.
  const bool plain = (modifiers & (kCtrl | kShift | kAlt)) == 0;
  switch (key) {
    case Key::Tab:
      // Ctrl+Tab and Alt+Tab go to the control; Shift alone only reverses the direction.
      if ((modifiers & (kCtrl | kAlt)) != 0) return KeyAction::Pass;
      return (modifiers & kShift) != 0 ? KeyAction::FocusPrevious : KeyAction::FocusNext;
    case Key::Escape:
      return plain && window.escCloses ? KeyAction::Close : KeyAction::Pass;
    case Key::Return:
      // When Return moves the focus, a modified Return passes to the control instead of being
      // swallowed.
      if (window.enterMovesFocus) return plain ? KeyAction::FocusNext : KeyAction::Pass;
      if (plain && DefaultButton(d)) return KeyAction::ClickDefault;
      // Return with a modifier, or with no default button, is swallowed: for example Shift+Return
      // with a default button clicks nothing.
      return KeyAction::Swallow;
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
