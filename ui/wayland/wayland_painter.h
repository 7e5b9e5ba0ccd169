#pragma once

#include <string_view>

#include "ui/drawn/painter.h"
#include "ui/wayland/wayland_handles.h"
#include "ui/window_description.h"

namespace veskaro::wayland {

// Makes `colour` (0xRRGGBB) the source of what `cr` paints next.
void SetColour(cairo_t* cr, drawn::Rgb colour);

// The drawn widgets' painter on a part of the window's picture, through
// cairo: shapes without antialiasing, so that edges stay crisp, and text in
// `font` (none: no text) of `textPixels`.
class Painter final : public drawn::Painter {
 public:
  // `area` is in device pixels of `picture`; painting is clipped to it and
  // its top-left pixel is (0, 0).
  Painter(cairo_surface_t* picture, const Rect& area, cairo_font_face_t* font,
          double textPixels);

  int TextWidth(std::string_view text) const override;
  drawn::FontMetrics Metrics() const override;
  void FillRect(drawn::Rgb colour, const Rect& area) override;
  void FillCircle(drawn::Rgb colour, int left, int top, int diameter) override;
  void Line(drawn::Rgb colour, int width, int x1, int y1, int x2, int y2) override;
  void DottedRect(drawn::Rgb colour, const Rect& area) override;
  void Text(int x, int baseline, std::string_view text) override;

 private:
  void Use(drawn::Rgb colour);

  bool hasFont_;
  Owned<cairo_surface_t> part_;
  Owned<cairo_t> cr_;
};

}  // namespace veskaro::wayland
