#include "ui/x11/x11_accessible_switch.h"

#include <cstdlib>
#include <cstring>

namespace veskaro::x11 {

bool DesktopWantsAccessibility(const Connection& connection) {
  const char* off = std::getenv("NO_AT_BRIDGE");
  if (off != nullptr && std::strcmp(off, "1") == 0) return false;
  Display* display = connection.display();
  // An atom nobody made names no property either.
  const Atom bus = XInternAtom(display, "AT_SPI_BUS", True);
  if (bus == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(display, connection.root(), bus, 0, 0, False, AnyPropertyType,
                         &type, &format, &items, &after, &data);
  if (data != nullptr) XFree(data);
  return status == Success && type != None;
}

}  // namespace veskaro::x11
