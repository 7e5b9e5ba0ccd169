/*
 * Works out the desktop's scale from X resource text or else from XSETTINGS bytes. XftDpi1024
 * walks the resource lines for the DPI entry and parses its value with Decimal1024, which uses
 * Digits for each side of the dot. DesktopScale takes that value when Usable, else the XSETTINGS
 * integer, else the default Scale.
 */
#include "ui/x11/x11_desktop_scale.h"

#include <algorithm>

#include "ui/x11/x11_xsettings_parse.h"

namespace veskaro::x11 {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Digits only. A whole part saturates far above any usable DPI, so that a
// long number stays absurd; a fraction counts to its ninth digit.
std::optional<std::int64_t> Digits(std::string_view s, std::int64_t& denominator,
                                   bool fraction) {
  // Whole parts clamp here. Fractions stop at nine digits, so their numerator stays below the
  // denominator and no product below overflows.
  constexpr std::int64_t kCeiling = 1'000'000'000;
  std::int64_t value = 0;
  denominator = 1;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    if (fraction && denominator >= kCeiling) continue;
    value = std::min(value * 10 + (c - '0'), kCeiling);
    denominator = std::min(denominator * 10, kCeiling);
  }
  return value;
}

// "120", "120.5", ".5", "-96": a decimal number in 1024ths, rounded to nearest.
std::optional<std::int64_t> Decimal1024(std::string_view s) {
  const bool negative = !s.empty() && s.front() == '-';
  // A lone sign leaves both parts empty and yields none.
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
  const std::size_t dot = s.find('.');
  const std::string_view whole = s.substr(0, dot);
  const std::string_view fraction =
      dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  std::int64_t unused = 0, denominator = 1;
  const std::optional<std::int64_t> w = Digits(whole, unused, false);
  const std::optional<std::int64_t> f = Digits(fraction, denominator, true);
  if (!w || !f) return std::nullopt;
  // "120.5" gives 120*1024 + (5*1024 + 5)/10 = 123392, and ".5" gives 512; adding half the
  // denominator rounds to nearest.
  const std::int64_t value = *w * 1024 + (*f * 1024 + denominator / 2) / denominator;
  return negative ? -value : value;
}

bool Usable(std::int64_t dpi1024) {
  return dpi1024 > 0 && dpi1024 <= Scale::kMaxDpi * 1024;
}

}  // namespace

std::optional<std::int64_t> XftDpi1024(std::string_view resources) {
  std::optional<std::int64_t> found;
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    const std::string_view line = resources.substr(0, end);
    resources =
        end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = Trim(line.substr(0, colon));
    // Later entries overwrite earlier ones, even when the later value fails to parse and leaves
    // none.
    if (name != "Xft.dpi" && name != "Xft*dpi") continue;
    found = Decimal1024(Trim(line.substr(colon + 1)));
  }
  return found;
}

Scale DesktopScale(std::string_view resources, std::span<const std::uint8_t> xsettings) {
  // Negative, zero or above kMaxDpi falls through to XSETTINGS.
  if (const auto dpi = XftDpi1024(resources); dpi && Usable(*dpi)) {
    return Scale::FromDpi1024(*dpi);
  }
  const auto published = XSettingsReader(xsettings).Integer("Xft/DPI");
  // The XSETTINGS value is already in 1024ths and goes straight to FromDpi1024.
  return published ? Scale::FromDpi1024(*published) : Scale{};
}

}  // namespace veskaro::x11
