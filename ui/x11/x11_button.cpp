/*
 * Creates the X11 window for each push button and feeds its pointer events to a drawn button
 * model. The model reports whether to repaint and whether a click happened. ButtonWindow owns the
 * window and its painter, and PushButton routes the events and paints when asked.
 */
#include "ui/x11/x11_button.h"

#include <string_view>

#include "ui/window_description.h"

namespace veskaro::x11 {

namespace {

// No OwnerGrabButtonMask: a pressed button keeps the implicit grab, so a
// drag from it onto the canvas reaches only the button.
constexpr long kButtonEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                               EnterWindowMask | LeaveWindowMask;

Window CreateButtonWindow(const Connection& c, Palette& palette, Window parent,
                          const Rect& place) {
  XSetWindowAttributes attributes{};
  attributes.background_pixel = palette.Pixel(shade::kFace);
  attributes.event_mask = kButtonEvents;
  return XCreateWindow(
      c.display(), parent, place.left, place.top, static_cast<unsigned>(place.width),
      static_cast<unsigned>(place.height), 0, CopyFromParent, InputOutput, CopyFromParent,
      CWBackPixel | CWEventMask, &attributes);
}

}  // namespace

// Crossings caused by grabs or ungrabs have a mode other than NotifyNormal and are ignored, so
// only real pointer moves in or out reach the model.
bool IsGrabCrossing(const XCrossingEvent& event) { return event.mode != NotifyNormal; }

ButtonWindow::ButtonWindow(const Connection& connection, Palette& palette,
                           const ButtonStyle& style, Window parent, const Rect& place)
    : window_(connection.display(),
              CreateButtonWindow(connection, palette, parent, place)),
      painter_(connection, palette, window_.get(), style.font, style.text) {}

PushButton::PushButton(const Connection& connection, Palette& palette,
                       const ButtonStyle& style, Window parent, const Rect& place,
                       std::string_view caption, bool isDefault)
    : window_(connection, palette, style, parent, place),
      button_(place.width, place.height, caption, isDefault) {}

bool PushButton::Apply(drawn::ButtonChange change) {
  // The repaint is done before the click is returned, so the new look is drawn before the caller
  // acts on the click.
  if (change.repaint) Paint();
  return change.clicked;
}

void PushButton::OnPress(const XButtonEvent& event) {
  // Only the left button reaches the model, and a press never reports a click.
  if (event.button == kLeftButton) Apply(button_.OnPress(event.x, event.y));
}

bool PushButton::OnRelease(const XButtonEvent& event) {
  // Only a left release can report a click, and only when the model says so.
  if (event.button != kLeftButton) return false;
  return Apply(button_.OnRelease(event.x, event.y));
}

void PushButton::OnCrossing(const XCrossingEvent& event) {
  if (IsGrabCrossing(event)) return;
  Apply(button_.OnPointerCrossing(event.type == EnterNotify));
}

}  // namespace veskaro::x11
