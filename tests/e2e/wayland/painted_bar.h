#pragma once

#include <cstdint>
#include <vector>

namespace veskaro::e2e {

// The program's own title bar, active, as it paints it into a `width` ×
// `height` buffer, but for its title: 0xRRGGBB pixels row by row. Apart
// from Xlib, whose macros have the names of the program's controls.
std::vector<std::uint32_t> PaintedTitleBar(int width, int height);

}  // namespace veskaro::e2e
