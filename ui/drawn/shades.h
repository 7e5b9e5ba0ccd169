#pragma once

#include "ui/drawn/painter.h"

// The shades of the classic raised 3D look of the drawn widgets.
namespace veskaro::drawn::shade {

inline constexpr Rgb kFace = 0xF0F0F0;
inline constexpr Rgb kHighlight = 0xFFFFFF;
inline constexpr Rgb kLight = 0xE3E3E3;
inline constexpr Rgb kShadow = 0xA0A0A0;
inline constexpr Rgb kDarkShadow = 0x696969;
inline constexpr Rgb kText = 0x000000;

}  // namespace veskaro::drawn::shade
