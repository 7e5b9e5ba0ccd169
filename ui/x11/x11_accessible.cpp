/*
 * Connects the X11 form to the accessibility layer in two ways. AccessibleForm finds a control by
 * asking the X server where its window is, on the screen. KeyConsumedBy turns a raw key event into
 * a VeskaroAccessibleKey and reports whether an assistive technology took it.
 */
#include "ui/x11/x11_accessible.h"

#include <algorithm>

#include "ui/linux/accessible/accessible_key.h"

namespace veskaro::x11 {

bool AccessibleForm::Extents(ControlId id, VeskaroAccessibleBox& box) const {
  const Window window = form_.WindowOf(id);
  Display* display = connection_.display();
  Window root = None, child = None;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  // XGetGeometry gives a place relative to the parent, so the origin is translated to root
  // coordinates; box is left untouched on any failure.
  if (window == None ||
      !XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth) ||
      !XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child)) {
    return false;
  }
  box = {x, y, static_cast<int>(width), static_cast<int>(height)};
  return true;
}

bool KeyConsumedBy(accessible::Accessibility& accessibility, XKeyEvent& event) {
  if (event.send_event) return false;
  char typed[16] = {};
  KeySym keysym = NoSymbol;
  // One byte is held back so typed stays NUL-terminated, and a negative length counts as empty
  // text.
  const int length = XLookupString(&event, typed, sizeof typed - 1, &keysym, nullptr);
  const bool visible =
      accessible::TypedTextShows({typed, static_cast<std::size_t>(std::max(length, 0))},
                                 (event.state & ControlMask) != 0);
  // Text that shows is sent as typed; otherwise the keysym's name is sent, or an empty string when
  // it has none.
  const char* name = XKeysymToString(keysym);
  const VeskaroAccessibleKey key{event.type == KeyPress,
                                 event.state,
                                 static_cast<unsigned>(keysym),
                                 event.keycode,
                                 static_cast<unsigned>(event.time),
                                 visible ? typed : (name != nullptr ? name : "")};
  return accessibility.Consumes(key);
}

}  // namespace veskaro::x11
