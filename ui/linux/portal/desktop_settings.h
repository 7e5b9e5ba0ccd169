#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/linux/dbus/dbus_wire.h"
#include "ui/scale.h"

// The desktop's own settings that the program follows where the window
// system carries none (Wayland): the text size and the pointer's theme and
// size, as the settings portal gives them and the environment overrides
// them. No socket here: the values come as D-Bus variants.
namespace veskaro::portal {

// The namespace of the keys, GNOME's, which the portal's back-ends serve.
inline constexpr std::string_view kInterfaceNamespace = "org.gnome.desktop.interface";

// What the portal said, each only where it said something usable.
struct PortalValues {
  std::optional<Scale> textScale;  // the text factor as a scale
  std::optional<std::string> cursorTheme;
  std::optional<int> cursorSize;  // logical pixels

  friend bool operator==(const PortalValues&, const PortalValues&) = default;
};

// Takes `key` of the namespace from its variant into `values`, if it is one
// of the program's and usable: a text factor of type double within the
// range from GNOME's least (0.5) to the scale rules' largest (10), a cursor size of an
// integer type from 1 to 256, a theme that names one (no path). Whether it changed
// anything.
bool TakeSetting(std::string_view key, const dbus::Basic& value, PortalValues& values);

// The pointer as the program shows it.
struct CursorChoice {
  std::string theme;  // empty: Xcursor's default
  int size = 24;      // logical pixels

  friend bool operator==(const CursorChoice&, const CursorChoice&) = default;
};

// XCURSOR_THEME and XCURSOR_SIZE (null when unset) where they say
// something usable, else the portal's, else the defaults.
CursorChoice ChooseCursor(const char* envTheme, const char* envSize,
                          const PortalValues& portal);

}  // namespace veskaro::portal
