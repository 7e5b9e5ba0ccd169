#pragma once

#include <windows.h>

#include "ui/event_dispatcher.h"
#include "ui/win32/win32_form.h"

namespace veskaro::win32 {

// The event loop's look at each message before it is dispatched: raises the
// canvas's pointer events and handles the main window's own keys.
class InputFilter {
 public:
  explicit InputFilter(EventDispatcher& events) noexcept : events_(events) {}

  // True when the message was acted on here and goes no further.
  bool Filter(Form& form, const MSG& message);

 private:
  void RaisePointer(const Canvas& canvas, const MSG& message);
  bool FilterKey(Form& form, const MSG& message);

  EventDispatcher& events_;
};

// Ctrl, Shift and Alt as GetKeyState reports them for the current message.
std::int32_t ModifierKeys();

}  // namespace veskaro::win32
