/*
 * Opens a remote-desktop session of mutter's on a private session bus and sends input through it.
 * The constructor polls the display configuration until the first monitor's connector answers. It
 * then creates a remote-desktop session, reads its SessionId, and creates a screen-cast session
 * bound to that id. It records the monitor with the pointer hidden, which yields a stream path,
 * and only then starts the session. Every input method goes through Notify to the session object;
 * touch down, touch motion and absolute pointer motion name the stream, so their coordinates are
 * the monitor's. Call is the one synchronous path to the bus and throws on any failure.
 */
#include "tests/e2e/wayland/mutter_remote_desktop.h"

#include <linux/input-event-codes.h>

#include <stdexcept>

#include "tests/support/wait.h"

namespace veskaro::e2e {

namespace {

constexpr const char* kRemoteDesktop = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kScreenCast = "org.gnome.Mutter.ScreenCast";

// The reply is typed "(o)". "&o" borrows the path from the reply, so the std::string copies it
// before the caller's temporary Variant frees the reply at the end of its full expression.
std::string FirstPath(GVariant* reply) {
  const char* text = nullptr;
  g_variant_get_child(reply, 0, "&o", &text);
  return text;
}

}  // namespace

MutterRemoteDesktop::MutterRemoteDesktop(const std::string& busAddress)
    : bus_(ConnectToBus(busAddress)) {
  // Its services come on the bus a while after its socket.
  std::string connector;
  std::string failure;
  // Connector throws while DisplayConfig is not yet on the bus or has no monitor. Each failure's
  // text is kept, so the final error gives the last reason seen.
  if (!WaitUntil([&] {
        try {
          connector = Connector();
          return true;
        } catch (const std::runtime_error& e) {
          failure = e.what();
          return false;
        }
      })) {
    throw std::runtime_error("mutter's display configuration never answered: " + failure);
  }
  // The session's object path is the one every Notify and the destructor's Stop go to.
  session_ = FirstPath(Call(kRemoteDesktop, "/org/gnome/Mutter/RemoteDesktop",
                            kRemoteDesktop, "CreateSession", nullptr, "(o)")
                           .get());
  // The Get reply is "(v)": child 0 is the boxed variant, unwrapped below to the id string. That
  // id binds the screen cast to this session, so the input can name its stream.
  const Variant id(
      Call(kRemoteDesktop, session_, "org.freedesktop.DBus.Properties", "Get",
           g_variant_new("(ss)", "org.gnome.Mutter.RemoteDesktop.Session", "SessionId"),
           "(v)"));
  Variant boxed(g_variant_get_child_value(id.get(), 0));
  const Variant value(g_variant_get_variant(boxed.get()));
  // g_variant_new ends a builder passed to it for "a{sv}", which is why the same builder is
  // initialised again before the second dictionary.
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "remote-desktop-session-id",
                        g_variant_new_string(g_variant_get_string(value.get(), nullptr)));
  const std::string cast =
      FirstPath(Call(kScreenCast, "/org/gnome/Mutter/ScreenCast", kScreenCast,
                     "CreateSession", g_variant_new("(a{sv})", &options), "(o)")
                    .get());
  // The pointer hidden: the pictures are the windows' pixels alone.
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "cursor-mode", g_variant_new_uint32(0));
  // RecordMonitor on the connector found above yields the stream path that touch and absolute
  // motion refer to.
  stream_ = FirstPath(Call(kScreenCast, cast, "org.gnome.Mutter.ScreenCast.Session",
                           "RecordMonitor",
                           g_variant_new("(sa{sv})", connector.c_str(), &options), "(o)")
                          .get());
  // Start comes last, once the session and its stream both exist.
  Notify("Start", nullptr);
}

MutterRemoteDesktop::~MutterRemoteDesktop() {
  try {
    // Exceptions are caught here because an exception leaving a destructor would terminate the
    // program.
    Notify("Stop", nullptr);
  } catch (const std::runtime_error&) {
    // Mutter may have gone first; the session goes with the connection.
  }
}

// The first monitor's connector, as its screen cast is asked for.
std::string MutterRemoteDesktop::Connector() {
  // The reply type is checked by GLib. Child 1 is the monitors array, each entry ((connector,
  // vendor, product, serial), modes, properties).
  const Variant state(Call("org.gnome.Mutter.DisplayConfig",
                           "/org/gnome/Mutter/DisplayConfig",
                           "org.gnome.Mutter.DisplayConfig", "GetCurrentState", nullptr,
                           "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})"));
  const Variant monitors(g_variant_get_child_value(state.get(), 1));
  if (g_variant_n_children(monitors.get()) == 0) {
    throw std::runtime_error("mutter has no monitor");
  }
  const char* connector = nullptr;
  // Only the first monitor's connector is taken, borrowed from state and copied into the returned
  // string before state is freed; the nullptrs skip the other fields.
  g_variant_get_child(monitors.get(), 0, "((&ssss)@a(siiddada{sv})@a{sv})", &connector,
                      nullptr, nullptr, nullptr, nullptr, nullptr);
  return connector;
}

Variant MutterRemoteDesktop::Call(const char* service, const std::string& path,
                                  const char* interface, const char* method,
                                  GVariant* arguments, const char* reply) {
  GError* error = nullptr;
  // A floating `arguments` is consumed by the call. When `reply` is null, any reply type is
  // accepted; otherwise a reply of another type yields a null answer and an error. kCallLimitMs
  // bounds the wait.
  Variant answer(g_dbus_connection_call_sync(
      bus_.get(), service, path.c_str(), interface, method, arguments,
      reply != nullptr ? G_VARIANT_TYPE(reply) : nullptr, G_DBUS_CALL_FLAGS_NONE,
      kCallLimitMs, nullptr, &error));
  // A null answer means `error` is set; the method name is put in the text to tell which call
  // failed.
  if (!answer) {
    throw std::runtime_error(std::string("mutter's ") + method +
                             " failed: " + Message(error));
  }
  return answer;
}

void MutterRemoteDesktop::Notify(const char* method, GVariant* arguments) {
  Call(kRemoteDesktop, session_, "org.gnome.Mutter.RemoteDesktop.Session", method,
       arguments, nullptr);
}

void MutterRemoteDesktop::TouchDown(std::uint32_t slot, double x, double y) {
  Notify("NotifyTouchDown", g_variant_new("(sudd)", stream_.c_str(), slot, x, y));
}

void MutterRemoteDesktop::TouchMove(std::uint32_t slot, double x, double y) {
  Notify("NotifyTouchMotion", g_variant_new("(sudd)", stream_.c_str(), slot, x, y));
}

void MutterRemoteDesktop::TouchUp(std::uint32_t slot) {
  // Lifting a finger names only its slot: no stream and no position.
  Notify("NotifyTouchUp", g_variant_new("(u)", slot));
}

void MutterRemoteDesktop::MoveTo(double x, double y) {
  Notify("NotifyPointerMotionAbsolute", g_variant_new("(sdd)", stream_.c_str(), x, y));
}

void MutterRemoteDesktop::Press() {
  // The button is given by its evdev code, with a boolean for pressed.
  Notify("NotifyPointerButton", g_variant_new("(ib)", BTN_LEFT, TRUE));
}

void MutterRemoteDesktop::Release() {
  Notify("NotifyPointerButton", g_variant_new("(ib)", BTN_LEFT, FALSE));
}

// Each Notify returns after mutter's reply, so the release is sent only once the press has been
// taken.
void MutterRemoteDesktop::Tap(std::uint32_t key) {
  Notify("NotifyKeyboardKeycode", g_variant_new("(ub)", key, TRUE));
  Notify("NotifyKeyboardKeycode", g_variant_new("(ub)", key, FALSE));
}

}  // namespace veskaro::e2e
