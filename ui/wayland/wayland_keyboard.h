#pragma once

#include <cstdint>
#include <string>

#include "ui/keys.h"
#include "ui/wayland/wayland_handles.h"

namespace veskaro::wayland {

// The compositor's keymap and the keyboard's state through xkbcommon: what
// a key code means now, and which of Ctrl, Shift and Alt are down.
class Keyboard {
 public:
  // Takes the keymap the compositor hands over in `fd`, to be compiled only
  // when the keyboard is first used or a modifier is down or locked: it
  // comes before the window's first frame, and compiling it takes a
  // millisecond and a quarter of a megabyte.
  void SetKeymap(int fd, std::uint32_t size);
  // Compiles the keymap taken last, if not yet done; before KeyOf and Types.
  void Ready();
  void SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                    std::uint32_t group);
  // The key of an evdev key code as the program knows keys.
  Key KeyOf(std::uint32_t code) const;
  // Whether the keymap has the key repeat while it is held.
  bool Repeats(std::uint32_t code) const;
  // Whether the key types a character now, as X's lookup says.
  bool Types(std::uint32_t code) const { return !Typed(code).empty(); }
  // What the key types now (UTF-8), if anything.
  std::string Typed(std::uint32_t code) const;
  // The key's keysym with the modifiers applied: Shift+Tab is ISO_Left_Tab.
  std::uint32_t Keysym(std::uint32_t code) const;
  // KeyState bits.
  std::int32_t modifiers() const { return modifiers_; }
  // The modifiers as X's state mask: Shift 1, Lock 2, Control 4, Mod1 8 … Mod5 128.
  unsigned XState() const;

  // Quirk: Wayland key codes are evdev's; xkb's are 8 higher, as X's are.
  static constexpr std::uint32_t XkbCode(std::uint32_t code) { return code + 8; }
  // The keysym's name ("Tab", "space"); empty for none.
  static std::string KeysymName(std::uint32_t keysym);

 private:
  void Compile(int fd, std::uint32_t size);
  // Looked up by name in the state: too slow for every pointer move, so
  // only when the state changes.
  std::int32_t Modifiers() const;

  FileOwner pending_;
  std::uint32_t pendingSize_ = 0;
  Owned<xkb_context> context_;
  Owned<xkb_keymap> keymap_;
  Owned<xkb_state> state_;
  // The compositor's last word on the modifiers, for a keymap compiled
  // after it.
  struct Mask {
    std::uint32_t depressed, latched, locked, group;
  } mask_{};
  std::int32_t modifiers_ = 0;
};

}  // namespace veskaro::wayland
