#pragma once

#include <string_view>

#include "ui/drawn/push_button.h"
#include "ui/window_description.h"
#include "ui/x11/x11_connection.h"
#include "ui/x11/x11_handles.h"
#include "ui/x11/x11_painter.h"
#include "ui/x11/x11_palette.h"
#include "ui/x11/x11_text.h"
#include "ui/x11/x11_xlib.h"

namespace veskaro::x11 {

// The look shared by every push button the backend draws.
struct ButtonStyle {
  XftFont* font;
  const TextColour& text;
};

// The window of a drawn push button, which takes the pointer over it and
// shows the button's picture; the button itself is its owner's (the form's).
class ButtonWindow {
 public:
  ButtonWindow(const Connection& connection, Palette& palette, const ButtonStyle& style,
               Window parent, const Rect& place);

  Window window() const noexcept { return window_.get(); }
  void Paint(const drawn::PushButton& button) { button.Paint(painter_); }

 private:
  WindowOwner window_;
  Painter painter_;
};

// Crossings caused by grabs themselves say nothing about the pointer.
bool IsGrabCrossing(const XCrossingEvent& event);

// A drawn push button in a window of its own: the window's input goes to
// the button's behaviour, which says when to paint and when it was clicked.
class PushButton {
 public:
  PushButton(const Connection& connection, Palette& palette, const ButtonStyle& style,
             Window parent, const Rect& place, std::string_view caption, bool isDefault);

  Window window() const noexcept { return window_.window(); }

  void Paint() { window_.Paint(button_); }
  void ShowFocus(bool focused) { Apply(button_.ShowFocus(focused)); }

  // OnRelease tells whether the button was clicked.
  void OnPress(const XButtonEvent& event);
  bool OnRelease(const XButtonEvent& event);
  void OnCrossing(const XCrossingEvent& event);

 private:
  bool Apply(drawn::ButtonChange change);

  ButtonWindow window_;
  drawn::PushButton button_;
};

}  // namespace veskaro::x11
