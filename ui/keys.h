#pragma once

#include <cstdint>
#include <optional>

#include "ui/window_description.h"

namespace veskaro {

// Ctrl, Shift and Alt as the canvas's pointer events carry them.
enum KeyState : std::int32_t { kCtrl = 1, kShift = 2, kAlt = 4 };

enum class Key { Tab, Escape, Return, F1, Space, Other };

enum class KeyAction {
  Pass,  // on to the focused control
  FocusNext,
  FocusPrevious,
  Close,         // the close request, as from the close box
  ClickDefault,  // a click of the default button
  Swallow,       // acted on here, to no effect
};

// The button that Return clicks: the first declared default, if any.
std::optional<ControlId> DefaultButton(const WindowDescription& d);

// What the main window of `d` does with a key-down before the focused
// control sees it. `modifiers` is a set of KeyState bits.
KeyAction MainWindowKeyAction(const WindowDescription& d, Key key,
                              std::int32_t modifiers);

// Space pushes the focused button down and clicks it on release; with Alt
// it belongs to the window menu. Win32's native buttons follow the same
// rule on their own (Alt turns the key into a system key they never see);
// the X11 backend's drawn buttons ask here.
bool PushesFocusedButton(Key key, std::int32_t modifiers);
inline bool ReleasesFocusedButton(Key key) { return key == Key::Space; }

}  // namespace veskaro
