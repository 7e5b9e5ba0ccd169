/*
 * Turns the compositor's keymap and modifier events into what keys mean, through xkbcommon.
 * SetKeymap only holds the keymap's file; Ready compiles it, as SetModifiers does once a modifier
 * is down, latched or locked. Each change ends by caching Modifiers() in modifiers_. Without a
 * compiled state every query answers nothing: no keysym, no text, no modifiers.
 */
#include "ui/wayland/wayland_keyboard.h"

#include <sys/mman.h>

#include "ui/keysym_keys.h"

namespace veskaro::wayland {

void Keyboard::SetKeymap(int fd, std::uint32_t size) {
  pending_ = FileOwner(fd);
  pendingSize_ = size;
}

void Keyboard::Ready() {
  if (!pending_) return;
  // Taken out first, so pending_ is empty however Compile ends.
  const FileOwner file = std::move(pending_);
  Compile(file.get(), pendingSize_);
  // The mask of the last SetModifiers, which may have come before this keymap: without it the new
  // state would start with Caps Lock off even when it is on.
  const auto& [depressed, latched, locked, group] = mask_;
  if (state_)
    xkb_state_update_mask(state_.get(), depressed, latched, locked, 0, 0, group);
  modifiers_ = Modifiers();
}

void Keyboard::Compile(int fd, std::uint32_t size) {
  // Made on the first compile, then kept.
  if (!context_) context_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
  if (!context_) return;
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (text == MAP_FAILED) return;
  const MappingOwner mapping(text, size);
  Owned<xkb_keymap> keymap(
      xkb_keymap_new_from_string(context_.get(), static_cast<const char*>(text),
                                 XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
  if (!keymap) return;
  Owned<xkb_state> state(xkb_state_new(keymap.get()));
  if (!state) return;
  // Replaced only once keymap and state were both made: a failed compile keeps the pair that
  // worked before.
  state_ = std::move(state);
  keymap_ = std::move(keymap);
}

void Keyboard::SetModifiers(std::uint32_t depressed, std::uint32_t latched,
                            std::uint32_t locked, std::uint32_t group) {
  mask_ = {depressed, latched, locked, group};
  // None down or locked: nothing that needs the keymap to be read, and
  // nothing an older keymap's state may still claim.
  if (depressed != 0 || latched != 0 || locked != 0) Ready();
  // Still pending means all were zero: the old keymap's state is dropped, so queries answer
  // nothing rather than by a replaced keymap, and modifiers_ stays 0 until a modifier comes down
  // and compiles the new one.
  if (pending_) {
    state_.reset();
    keymap_.reset();
  } else if (state_) {
    xkb_state_update_mask(state_.get(), depressed, latched, locked, 0, 0, group);
  }
  modifiers_ = Modifiers();
}

Key Keyboard::KeyOf(std::uint32_t code) const { return KeyOfKeysym(Keysym(code)); }

bool Keyboard::Repeats(std::uint32_t code) const {
  return keymap_ && xkb_keymap_key_repeats(keymap_.get(), XkbCode(code)) != 0;
}

std::uint32_t Keyboard::Keysym(std::uint32_t code) const {
  if (!state_) return XKB_KEY_NoSymbol;
  return xkb_state_key_get_one_sym(state_.get(), XkbCode(code));
}

std::string Keyboard::Typed(std::uint32_t code) const {
  if (!state_) return {};
  char typed[16];
  // xkb returns the length the text needs: 16 or more means it was cut, and it is dropped, as is 0
  // for a key that types nothing.
  const int length =
      xkb_state_key_get_utf8(state_.get(), XkbCode(code), typed, sizeof typed);
  return length > 0 && length < static_cast<int>(sizeof typed)
             ? std::string(typed, static_cast<std::size_t>(length))
             : std::string();
}

std::string Keyboard::KeysymName(std::uint32_t keysym) {
  char name[64];
  const int length = xkb_keysym_get_name(keysym, name, sizeof name);
  return length > 0 && length < static_cast<int>(sizeof name) ? name : "";
}

std::int32_t Keyboard::Modifiers() const {
  if (!state_) return 0;
  auto active = [this](const char* name) {
    return xkb_state_mod_name_is_active(state_.get(), name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  std::int32_t keys = 0;
  if (active(XKB_MOD_NAME_CTRL)) keys |= kCtrl;
  if (active(XKB_MOD_NAME_SHIFT)) keys |= kShift;
  if (active(XKB_MOD_NAME_ALT)) keys |= kAlt;
  return keys;
}

unsigned Keyboard::XState() const {
  if (!state_) return 0;
  // X's eight real modifiers, which every xkb keymap has under these names.
  static constexpr const char* kReal[] = {XKB_MOD_NAME_SHIFT,
                                          XKB_MOD_NAME_CAPS,
                                          XKB_MOD_NAME_CTRL,
                                          "Mod1",
                                          "Mod2",
                                          "Mod3",
                                          "Mod4",
                                          "Mod5"};
  unsigned mask = 0;
  for (unsigned bit = 0; bit < 8; ++bit) {
    if (xkb_state_mod_name_is_active(state_.get(), kReal[bit], XKB_STATE_MODS_EFFECTIVE) >
        0) {
      // Bit i is kReal[i]: Ctrl and Shift give 4 | 1 = 5.
      mask |= 1u << bit;
    }
  }
  return mask;
}

}  // namespace veskaro::wayland
