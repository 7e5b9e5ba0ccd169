#include "ui/x11/x11_accessible_switch.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "ui/x11/x11_accessible_status.h"

namespace veskaro::x11 {

namespace {

// A local bus answers at once; a bus that does not is treated as saying no.
constexpr std::chrono::milliseconds kBusPatience{500};

bool RootWindowNamesBus(const Connection& connection) {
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

}  // namespace

bool DesktopWantsAccessibility(const Connection& connection) {
  const char* off = std::getenv("NO_AT_BRIDGE");
  if (off != nullptr && std::strcmp(off, "1") == 0) return false;
  if (RootWindowNamesBus(connection)) return true;
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return session != nullptr && SessionBusSaysAccessible(session, kBusPatience);
}

}  // namespace veskaro::x11
