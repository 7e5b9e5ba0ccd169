#pragma once

#include <algorithm>
#include <cstdint>

#include "ui/window_description.h"

namespace veskaro {

struct Extent {
  std::int32_t width, height;
};

// The part of the client area that the visible controls span, in logical
// pixels: the least that the client area must show, whatever the frame
// takes. A timer has no place on the screen, visible or not.
constexpr Extent ControlsExtent(const WindowDescription& d) {
  Extent extent{0, 0};
  for (const ControlEntry& c : d.controls) {
    if (!c.visible || c.kind == ControlKind::Timer) continue;
    extent.width = std::max(extent.width, c.rect.right());
    extent.height = std::max(extent.height, c.rect.bottom());
  }
  return extent;
}

}  // namespace veskaro
