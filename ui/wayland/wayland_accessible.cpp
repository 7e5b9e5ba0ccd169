/*
 * Gives assistive technologies the boxes of the form's controls, and a description of each key
 * before that key reaches the form.
 */
#include "ui/wayland/wayland_accessible.h"

#include <string>

#include "ui/linux/accessible/accessible_key.h"
#include "ui/linux/accessible/accessible_status.h"

namespace veskaro::wayland {

bool AccessibleForm::Extents(ControlId id, VeskaroAccessibleBox& box) const {
  Rect place = form_.size();
  // The main window's box is the whole form; a hidden control or a timer has no box.
  if (id != ControlId::MainWindow) {
    const ControlEntry& control = kWindowDescription.Control(id);
    if (!control.visible || control.kind == ControlKind::Timer) return false;
    place = control.rect;
  }
  box = {place.left, place.top, place.width, place.height};
  return true;
}

bool AccessibleInput::Consumed(const KeyInput& key, bool pressed) {
  const std::uint32_t keysym = keyboard_.Keysym(key.code);
  const unsigned state = keyboard_.XState();
  constexpr unsigned kControlMask = 4;
  const std::string typed = keyboard_.Typed(key.code);
  // The key is named by its typed text when that text shows, judged with Control held or not;
  // otherwise it is named by its keysym's name.
  const std::string text = accessible::TypedTextShows(typed, (state & kControlMask) != 0)
                               ? typed
                               : Keyboard::KeysymName(keysym);
  const VeskaroAccessibleKey described{
      pressed, state, keysym, Keyboard::XkbCode(key.code), key.time, text.c_str()};
  return accessibility_.Consumes(described);
}

bool DesktopWantsAccessibility() {
  return !accessible::AccessibilityTurnedOff() &&
         accessible::SessionBusWantsAccessibility();
}

}  // namespace veskaro::wayland
