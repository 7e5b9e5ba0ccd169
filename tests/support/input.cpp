/*
 * Sends fake pointer and key events through XTEST and syncs after each one, unless a Batch is
 * open, in which case the events wait for the outermost Batch to end.
 */
#include "tests/support/input.h"

#include <X11/extensions/XTest.h>

#include <stdexcept>

namespace veskaro::e2e {

Input::Input(const XDisplay& display) : display_(display) {
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display.get(), &event, &error, &major, &minor)) {
    throw std::runtime_error("the X server has no XTEST extension");
  }
}

void Input::MoveTo(Point p) {
  // Screen -1 tells XTEST to use the screen the pointer is currently on.
  XTestFakeMotionEvent(display_.get(), -1, p.x, p.y, CurrentTime);
  Done();
}

void Input::Press(unsigned button) {
  XTestFakeButtonEvent(display_.get(), button, True, CurrentTime);
  Done();
}

void Input::Release(unsigned button) {
  XTestFakeButtonEvent(display_.get(), button, False, CurrentTime);
  Done();
}

void Input::KeyDown(KeySym key) {
  XTestFakeKeyEvent(display_.get(), Code(key), True, CurrentTime);
  Done();
}

void Input::KeyUp(KeySym key) {
  XTestFakeKeyEvent(display_.get(), Code(key), False, CurrentTime);
  Done();
}

void Input::Tap(KeySym key, const std::vector<KeySym>& modifiers) {
  Batch together(*this);
  for (const KeySym m : modifiers) KeyDown(m);
  KeyDown(key);
  KeyUp(key);
  // Modifiers are released in the reverse of the order they were pressed, as a hand lets go.
  for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) KeyUp(*m);
}

void Input::Done() const {
  // Inside a Batch the events stay in Xlib's output buffer until the outermost Batch's destructor
  // syncs.
  if (batches_ == 0) display_.Sync();
}

KeyCode Input::Code(KeySym key) const {
  const KeyCode code = XKeysymToKeycode(display_.get(), key);
  // XKeysymToKeycode gives 0 when no key produces the keysym.
  if (code == 0) throw std::runtime_error("no key gives keysym " + std::to_string(key));
  return code;
}

}  // namespace veskaro::e2e
