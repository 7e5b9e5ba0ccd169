/*
 * Sorts each message into the Event it raises before the message is dispatched. Pointer messages
 * addressed to the canvas become Canvas1 events with their position and modifier keys. Key
 * messages for the main window or any of its children are raised for the control owning the
 * addressed window, or else for the main window; a key press is first offered to the main window's
 * key actions, and only one that applies stops the message.
 */
#include "ui/win32/win32_input_filter.h"

#include <optional>

#include "ui/key_action.h"
#include "ui/keys.h"

namespace veskaro::win32 {

namespace {

std::optional<Event> PointerEvent(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
      return Event::LeftDown;
    case WM_MOUSEMOVE:
      return Event::MouseMove;
    case WM_LBUTTONUP:
      return Event::LeftUp;
    case WM_LBUTTONDBLCLK:
      return Event::DoubleClick;
    case WM_RBUTTONDOWN:
      return Event::RightDown;
    case WM_RBUTTONUP:
      return Event::RightUp;
    case WM_MOUSEWHEEL:
      return Event::Wheel;
    default:
      return std::nullopt;
  }
}

std::optional<Event> KeyEvent(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return Event::KeyDown;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return Event::KeyUp;
    case WM_CHAR:
    case WM_SYSCHAR:
      return Event::Char;
    default:
      return std::nullopt;
  }
}

Key KeyOf(WPARAM virtualKey) {
  switch (virtualKey) {
    case VK_TAB:
      return Key::Tab;
    case VK_ESCAPE:
      return Key::Escape;
    case VK_RETURN:
      return Key::Return;
    case VK_F1:
      return Key::F1;
    case VK_SPACE:
      return Key::Space;
    default:
      return Key::Other;
  }
}

// GetKeyState sets the high bit of its SHORT for a pressed key, which makes the value negative.
bool IsDown(int virtualKey) { return GetKeyState(virtualKey) < 0; }

}  // namespace

std::int32_t ModifierKeys() {
  std::int32_t keys = 0;
  if (IsDown(VK_CONTROL)) keys |= kCtrl;
  if (IsDown(VK_SHIFT)) keys |= kShift;
  if (IsDown(VK_MENU)) keys |= kAlt;
  return keys;
}

bool InputFilter::Filter(Form& form, const MSG& message) {
  if (form.window() == nullptr) return false;
  // Here, not in the canvas's window procedure: a pointer event is raised
  // before the system's own handling of the message is dispatched.
  if (message.hwnd == form.canvas().window()) RaisePointer(form.canvas(), message);
  // Pointer messages are never taken: KeyEvent finds no event for them, so they still reach the
  // system after being raised.
  return FilterKey(form, message);
}

void InputFilter::RaisePointer(const Canvas& canvas, const MSG& message) {
  const auto event = PointerEvent(message.message);
  if (!event) return;
  events_.Raise(ControlId::Canvas1, *event,
                canvas.PointerAt(message.lParam, ModifierKeys()));
}

bool InputFilter::FilterKey(Form& form, const MSG& message) {
  const auto event = KeyEvent(message.message);
  if (!event) return false;
  const HWND main = form.window();
  if (message.hwnd != main && !IsChild(main, message.hwnd)) return false;
  const ControlId target = form.ControlOf(message.hwnd).value_or(ControlId::MainWindow);
  if (*event != Event::KeyDown) {
    events_.Raise(target, *event);
    return false;
  }
  const KeyAction action =
      MainWindowKeyAction(kWindowDescription, KeyOf(message.wParam), ModifierKeys());
  // A key action that applies takes the message, so no KeyDown is raised and Route does not run
  // TranslateMessage to make a character from it.
  if (ApplyKeyAction(action, form)) return true;
  events_.Raise(target, Event::KeyDown);
  return false;
}

}  // namespace veskaro::win32
