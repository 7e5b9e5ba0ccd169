/*
 * Decides whether to start accessibility. An explicit switch-off wins. Otherwise the root window's
 * AT_SPI_BUS property is checked, and then the session bus's status.
 */
#include "ui/x11/x11_accessible_switch.h"

#include "ui/linux/accessible/accessible_status.h"

namespace veskaro::x11 {

namespace {

bool RootWindowNamesBus(const Connection& connection) {
  Display* display = connection.display();
  // An atom nobody made names no property either.
  const Atom bus = XInternAtom(display, "AT_SPI_BUS", True);
  if (bus == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // Zero length is read, so only whether the property exists matters; a type of None means it is
  // absent.
  const int status =
      XGetWindowProperty(display, connection.root(), bus, 0, 0, False, AnyPropertyType,
                         &type, &format, &items, &after, &data);
  if (data != nullptr) XFree(data);
  return status == Success && type != None;
}

}  // namespace

bool DesktopWantsAccessibility(const Connection& connection) {
  if (accessible::AccessibilityTurnedOff()) return false;
  // The session bus is asked only when the root window names no bus.
  return RootWindowNamesBus(connection) || accessible::SessionBusWantsAccessibility();
}

}  // namespace veskaro::x11
