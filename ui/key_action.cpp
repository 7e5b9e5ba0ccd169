/*
 * Turns a key action into a call on the backend's window, reporting whether the key was used up.
 */
#include "ui/key_action.h"

namespace veskaro {

bool ApplyKeyAction(KeyAction action, KeyActionTarget& target,
                    const WindowDescription& d) {
  switch (action) {
    case KeyAction::FocusNext:
    case KeyAction::FocusPrevious:
      // Both focus actions share one call; only FocusPrevious steps backwards.
      target.StepFocus(action == KeyAction::FocusPrevious);
      return true;
    case KeyAction::Close:
      target.RequestClose();
      return true;
    case KeyAction::ClickDefault:
      // Without a default button the key still counts as handled and goes nowhere.
      if (const auto button = DefaultButton(d)) target.Click(*button);
      return true;
    case KeyAction::Swallow:
      return true;
    case KeyAction::Pass:
      return false;
  }
  return false;
}

}  // namespace veskaro
