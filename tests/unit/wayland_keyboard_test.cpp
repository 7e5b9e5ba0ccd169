#include "ui/wayland/wayland_keyboard.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>
#include <memory>
#include <string>

namespace veskaro::wayland {
namespace {

constexpr std::uint32_t kTabCode = 15;  // evdev's

// A US keymap as a compositor hands it over: text in a file. Null when
// this machine has no keyboard descriptions.
struct Keymap {
  FileOwner file;
  std::uint32_t size = 0;
  std::uint32_t shift = 0, caps = 0;  // the modifiers' mask bits
};

std::unique_ptr<Keymap> UsKeymap() {
  const Owned<xkb_context> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
  const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
  const Owned<xkb_keymap> keymap(
      context
          ? xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS)
          : nullptr);
  if (!keymap) return nullptr;
  const std::unique_ptr<char, decltype(&std::free)> text(
      xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), &std::free);
  auto k = std::make_unique<Keymap>();
  k->size = static_cast<std::uint32_t>(std::strlen(text.get()) + 1);
  k->file = FileOwner(memfd_create("keymap", MFD_CLOEXEC));
  if (!k->file || write(k->file.get(), text.get(), k->size) != k->size) return nullptr;
  k->shift = 1u << xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_SHIFT);
  k->caps = 1u << xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_CAPS);
  return k;
}

// As the compositor does: the keyboard keeps the descriptor it is given.
void HandOver(Keyboard& keyboard, const Keymap& keymap) {
  keyboard.SetKeymap(dup(keymap.file.get()), keymap.size);
}

// The keymap is read only when a key comes or a modifier is down, yet the
// modifiers the program sees are always the compositor's last word.
TEST(WaylandKeyboardTest, ModifiersHoldWhetherTheKeymapIsReadEarlyOrLate) {
  const std::unique_ptr<Keymap> us = UsKeymap();
  if (!us) GTEST_SKIP() << "no keyboard descriptions on this machine";
  struct Step {
    const char* what;
    enum { kKeymap, kModifiers, kKey } kind;
    std::uint32_t depressed, locked;
    std::int32_t modifiers;  // what the program then sees
    unsigned xState;
  };
  const Step steps[] = {
      {"a keymap alone", Step::kKeymap, 0, 0, 0, 0},
      {"none down", Step::kModifiers, 0, 0, 0, 0},
      {"Shift down before any key", Step::kModifiers, us->shift, 0, kShift, 1},
      {"Shift up", Step::kModifiers, 0, 0, 0, 0},
      {"a new keymap", Step::kKeymap, 0, 0, 0, 0},
      {"Caps Lock locked", Step::kModifiers, 0, us->caps, 0, 2},
      {"a newer keymap, Caps Lock still locked", Step::kKeymap, 0, 0, 0, 2},
      {"Shift down then", Step::kModifiers, us->shift, 0, kShift, 1},
      {"a keymap while Shift is down", Step::kKeymap, 0, 0, kShift, 1},
      {"everything up, the keymap not read", Step::kModifiers, 0, 0, 0, 0},
      {"a key", Step::kKey, 0, 0, 0, 0},
      {"Shift down after the key", Step::kModifiers, us->shift, 0, kShift, 1},
  };
  Keyboard keyboard;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.kind == Step::kKeymap) HandOver(keyboard, *us);
    if (step.kind == Step::kModifiers)
      keyboard.SetModifiers(step.depressed, 0, step.locked, 0);
    if (step.kind == Step::kKey) {
      keyboard.Ready();
      EXPECT_EQ(keyboard.KeyOf(kTabCode), Key::Tab);
    }
    EXPECT_EQ(keyboard.modifiers(), step.modifiers);
    EXPECT_EQ(keyboard.XState(), step.xState);
  }
  keyboard.Ready();
  EXPECT_EQ(keyboard.Keysym(kTabCode), XKB_KEY_ISO_Left_Tab) << "Shift+Tab";
}

}  // namespace
}  // namespace veskaro::wayland
