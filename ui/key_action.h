#pragma once

#include "ui/keys.h"
#include "ui/window_description.h"

namespace veskaro {

// What a backend's main window does for the key actions it does not pass
// on: each backend's form, over its own focus, buttons and close request.
class KeyActionTarget {
 public:
  virtual void StepFocus(bool backwards) = 0;
  virtual void RequestClose() = 0;
  virtual void Click(ControlId button) = 0;

 protected:
  ~KeyActionTarget() = default;
};

// Carries out `action` of the window `d` on `target`: false only for Pass,
// when the key goes on to the focused control.
bool ApplyKeyAction(KeyAction action, KeyActionTarget& target,
                    const WindowDescription& d = kWindowDescription);

}  // namespace veskaro
