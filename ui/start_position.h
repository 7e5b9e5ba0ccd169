#pragma once

#include <cstdint>

#include "ui/scale.h"
#include "ui/window_description.h"

namespace veskaro {

struct ScreenPoint {
  std::int32_t x, y;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// Top-left corner of the outer rectangle, whose size the backend puts in
// `w.width` and `w.height` as it really is on the screen. A centred window
// is centred on a screen of the given size, C++ division dropping the
// remainder toward zero, as required; any other starts at the declared
// `left` and `top`, logical pixels scaled like the size.
constexpr ScreenPoint StartPosition(const WindowSettings& w, std::int32_t screenWidth,
                                    std::int32_t screenHeight, const Scale& scale = {}) {
  if (!w.centred) return {scale.ToDevice(w.left), scale.ToDevice(w.top)};
  return {(screenWidth - w.width) / 2, (screenHeight - w.height) / 2};
}

}  // namespace veskaro
