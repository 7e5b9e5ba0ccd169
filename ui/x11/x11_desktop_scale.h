#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "ui/scale.h"

namespace veskaro::x11 {

// The value of `Xft.dpi` (or `Xft*dpi`) in X resource text, as xrdb leaves
// it in RESOURCE_MANAGER, in 1024ths of a DPI; the last entry wins. None when
// absent or not a plain decimal number; a sign is kept, so that a negative
// setting can be told from none.
std::optional<std::int64_t> XftDpi1024(std::string_view resources);

// The desktop's scale: the resource where it gives a usable DPI, else the
// XSETTINGS `Xft/DPI` (already in 1024ths) where usable, else 96 DPI.
Scale DesktopScale(std::string_view resources, std::span<const std::uint8_t> xsettings);

}  // namespace veskaro::x11
