/*
 * Maps the few keysyms the shared key rules care about onto Key values, and every other keysym
 * onto Key::Other.
 */
#include "ui/keysym_keys.h"

namespace veskaro {

namespace {

// The keysyms by their names in X11/keysymdef.h and xkbcommon-keysyms.h.
enum Keysym : std::uint32_t {
  kSpace = 0x0020,
  kIsoLeftTab = 0xfe20,
  kTab = 0xff09,
  kReturn = 0xff0d,
  kEscape = 0xff1b,
  kKpEnter = 0xff8d,
  kF1 = 0xffbe,
};

}  // namespace

Key KeyOfKeysym(std::uint32_t keysym) {
  switch (keysym) {
    case kTab:
    // Both keysyms give Tab, so the direction comes from the Shift bit in the modifiers and not
    // from the keysym.
    case kIsoLeftTab:
      return Key::Tab;
    case kEscape:
      return Key::Escape;
    case kReturn:
    // The keypad's Enter acts exactly as Return.
    case kKpEnter:
      return Key::Return;
    case kF1:
      return Key::F1;
    case kSpace:
      return Key::Space;
    default:
      return Key::Other;
  }
}

}  // namespace veskaro
