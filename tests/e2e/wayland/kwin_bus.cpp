/*
 * Opens GDBus connections for the tests and turns GError results into text.
 */
#include "tests/e2e/wayland/kwin_bus.h"

#include <stdexcept>

namespace veskaro::e2e {

Bus ConnectToBus(const std::string& address) {
  GError* error = nullptr;
  Bus bus(g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error));
  if (!bus) throw std::runtime_error("no session bus: " + Message(error));
  return bus;
}

std::string Message(GError* error) {
  // Message takes ownership: the error is freed here, so callers must not touch it afterwards;
  // null gives a fixed reason.
  const std::string text = error != nullptr ? error->message : "no reason given";
  if (error != nullptr) g_error_free(error);
  return text;
}

}  // namespace veskaro::e2e
