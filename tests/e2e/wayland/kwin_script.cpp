/*
 * Loads a JavaScript file into kwin over D-Bus and starts it: loadScript on /Scripting returns a
 * number, then run is called on the object at that number's path, each call made through Call,
 * which throws with kwin's error message when no reply comes.
 */
#include "tests/e2e/wayland/kwin_script.h"

#include <stdexcept>

#include "tests/e2e/wayland/kwin_bus.h"

namespace veskaro::e2e {

namespace {

Variant Call(const Bus& bus, const std::string& path, const char* interface,
             const char* method, GVariant* arguments, const GVariantType* answer) {
  GError* error = nullptr;
  Variant reply(g_dbus_connection_call_sync(
      bus.get(), "org.kde.KWin", path.c_str(), interface, method, arguments, answer,
      G_DBUS_CALL_FLAGS_NONE, kCallLimitMs, nullptr, &error));
  if (!reply) {
    throw std::runtime_error(std::string("kwin refused ") + method + ": " +
                             Message(error));
  }
  return reply;
}

}  // namespace

// A loaded script is an object of its own, named by the number kwin gives it.
void RunKwinScript(const std::string& busAddress, const std::filesystem::path& file) {
  const Bus bus = ConnectToBus(busAddress);
  const Variant id = Call(bus, "/Scripting", "org.kde.kwin.Scripting", "loadScript",
                          g_variant_new("(ss)", file.c_str(), file.filename().c_str()),
                          G_VARIANT_TYPE("(i)"));
  gint32 number = -1;
  g_variant_get(id.get(), "(i)", &number);
  // A negative number arrives as a successful reply, so Call does not catch it and it needs its
  // own check.
  if (number < 0) throw std::runtime_error("kwin did not load " + file.string());
  // For script number 3 the object is "/3"; run takes no arguments and returns nothing, hence both
  // nulls.
  Call(bus, "/" + std::to_string(number), "org.kde.kwin.Script", "run", nullptr, nullptr);
}

}  // namespace veskaro::e2e
