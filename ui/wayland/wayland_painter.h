#pragma once

#include <cstdint>
#include <string_view>

#include "ui/wayland/wayland_handles.h"
#include "ui/window_description.h"

namespace veskaro::wayland {

// What the drawn widgets need, in device pixels, over cairo without
// antialiasing so that edges stay crisp. Colours are 0xRRGGBB.
class Painter {
 public:
  Painter(cairo_surface_t* target, double textSize);

  void FillRect(const Rect& r, std::uint32_t rgb);
  // A one-pixel line between two pixels, both included.
  void Line(int x1, int y1, int x2, int y2, std::uint32_t rgb);
  // A one-pixel outline of every other pixel.
  void DottedRect(const Rect& r, std::uint32_t rgb);
  void CentredText(const Rect& r, std::string_view text, std::uint32_t rgb);

 private:
  void SetColour(std::uint32_t rgb);

  Owned<cairo_t> cr_;
};

}  // namespace veskaro::wayland
