// An assistive technology's keystroke listener, as a screen reader
// registers one with the registry: it writes every key it hears as
// "press|release KEYSYM TEXT MODIFIERS" (X's state mask) on a line of its
// standard output, and
// consumes the keys whose keysyms its arguments name (in hexadecimal).
// "ready" says that the registry knows it.
#include <atspi/atspi.h>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

std::set<unsigned long> consumed;

gboolean OnKey(AtspiDeviceEvent* event, void*) {
  const bool pressed = event->type == ATSPI_KEY_PRESSED_EVENT;
  std::printf("%s %x %s %d\n", pressed ? "press" : "release",
              static_cast<unsigned>(event->id),
              event->event_string != nullptr ? event->event_string : "", event->modifiers);
  std::fflush(stdout);
  return consumed.count(static_cast<unsigned long>(event->id)) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) consumed.insert(std::strtoul(argv[i], nullptr, 16));
  if (atspi_init() > 1) return 2;
  AtspiDeviceListener* listener = atspi_device_listener_new(OnKey, nullptr, nullptr);
  // The registry matches a listener's modifiers exactly: plain and shifted
  // keys are asked for apart. Its answer is false for any listener that
  // grabs no keys of the X server, so only an error counts.
  for (const AtspiKeyMaskType mask : {AtspiKeyMaskType{0}, AtspiKeyMaskType{1}}) {
    GError* error = nullptr;
    atspi_register_keystroke_listener(
        listener, nullptr, mask,
        (1 << ATSPI_KEY_PRESSED_EVENT) | (1 << ATSPI_KEY_RELEASED_EVENT),
        static_cast<AtspiKeyListenerSyncType>(ATSPI_KEYLISTENER_SYNCHRONOUS |
                                              ATSPI_KEYLISTENER_CANCONSUME),
        &error);
    if (error != nullptr) {
      std::fprintf(stderr, "cannot listen: %s\n", error ? error->message : "");
      return 2;
    }
  }
  std::printf("ready\n");
  std::fflush(stdout);
  atspi_event_main();
  return 0;
}
