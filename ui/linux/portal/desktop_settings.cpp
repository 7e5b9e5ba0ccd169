/*
 * Checks the portal's setting values and combines them with the environment into the pointer the
 * program shows. TakeSetting turns one variant into the matching optional of PortalValues, clears
 * it when the value is unusable, and reports whether it changed. ChooseCursor prefers usable
 * environment values over the portal's, separately for the theme and the size.
 */
#include "ui/linux/portal/desktop_settings.h"

#include <charconv>
#include <cmath>

namespace veskaro::portal {

namespace {

constexpr int kLargestCursor = 256;

// GNOME's least factor, and the scale rules' largest.
constexpr double kLeastFactor = 0.5, kLargestFactor = 10;

std::optional<Scale> TextScale(const dbus::Basic& value) {
  if (value.type != "d" || !std::isfinite(value.real) || value.real < kLeastFactor ||
      value.real > kLargestFactor)
    return std::nullopt;
  // The factor scales the base DPI in 1024ths and is rounded to the nearest whole number.
  return Scale::FromDpi1024(
      std::llround(value.real * static_cast<double>(Scale::kBaseDpi * 1024)));
}

std::optional<int> CursorSize(const dbus::Basic& value) {
  if (value.type.size() != 1 ||
      std::string_view("ynqiuxt").find(value.type[0]) == std::string_view::npos)
    return std::nullopt;
  const bool isUnsigned =
      std::string_view("yqut").find(value.type[0]) != std::string_view::npos;
  // An unsigned value above the limit becomes -1 before the cast, so a huge 't' cannot wrap into a
  // value that passes the range check.
  const std::int64_t n = isUnsigned
                             ? (value.unsignedInteger > kLargestCursor
                                    ? -1
                                    : static_cast<std::int64_t>(value.unsignedInteger))
                             : value.integer;
  if (n < 1 || n > kLargestCursor) return std::nullopt;
  return static_cast<int>(n);
}

// A theme is a folder's name among the icon folders, not a path.
bool UsableTheme(std::string_view theme) {
  return !theme.empty() && theme.size() < 256 && theme != "." && theme != ".." &&
         theme.find('/') == std::string_view::npos;
}

template <typename T>
bool Set(std::optional<T>& slot, std::optional<T> value) {
  // A repeated value reports no change.
  if (slot == value) return false;
  slot = std::move(value);
  return true;
}

}  // namespace

// An unusable value takes back what an earlier one set: the desktop's
// setting is now one the program cannot follow.
bool TakeSetting(std::string_view key, const dbus::Basic& value, PortalValues& values) {
  if (key == "text-scaling-factor") return Set(values.textScale, TextScale(value));
  if (key == "cursor-size") return Set(values.cursorSize, CursorSize(value));
  if (key == "cursor-theme") {
    std::optional<std::string> theme;
    if (value.type == "s" && UsableTheme(value.text)) theme = value.text;
    return Set(values.cursorTheme, std::move(theme));
  }
  return false;
}

CursorChoice ChooseCursor(const char* envTheme, const char* envSize,
                          const PortalValues& portal) {
  CursorChoice choice;
  // An unusable XCURSOR_THEME is ignored as if it were unset.
  if (envTheme != nullptr && UsableTheme(envTheme))
    choice.theme = envTheme;
  else if (portal.cursorTheme)
    choice.theme = *portal.cursorTheme;
  int size = 0;
  const std::string_view text = envSize != nullptr ? envSize : "";
  // XCURSOR_SIZE must be a whole in-range number: "32" gives 32, while "32px", "0", "-5" or an
  // unset value fall back to the portal's size.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (error == std::errc{} && end == text.data() + text.size() && size >= 1 &&
      size <= kLargestCursor)
    choice.size = size;
  else if (portal.cursorSize)
    choice.size = *portal.cursorSize;
  return choice;
}

}  // namespace veskaro::portal
