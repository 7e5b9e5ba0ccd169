#include "ui/wayland/wayland_painter.h"

#include <cmath>
#include <string>

namespace veskaro::wayland {

Painter::Painter(cairo_surface_t* target, double textSize) : cr_(cairo_create(target)) {
  cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr_.get(), 1);
  cairo_set_line_cap(cr_.get(), CAIRO_LINE_CAP_SQUARE);
  cairo_select_font_face(cr_.get(), "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_.get(), textSize);
}

void Painter::SetColour(std::uint32_t rgb) {
  cairo_set_source_rgb(cr_.get(), ((rgb >> 16) & 0xFF) / 255.0,
                       ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

void Painter::FillRect(const Rect& r, std::uint32_t rgb) {
  SetColour(rgb);
  cairo_rectangle(cr_.get(), r.left, r.top, r.width, r.height);
  cairo_fill(cr_.get());
}

// Pixel centres lie half a unit inside cairo's grid.
void Painter::Line(int x1, int y1, int x2, int y2, std::uint32_t rgb) {
  SetColour(rgb);
  cairo_move_to(cr_.get(), x1 + 0.5, y1 + 0.5);
  cairo_line_to(cr_.get(), x2 + 0.5, y2 + 0.5);
  cairo_stroke(cr_.get());
}

void Painter::DottedRect(const Rect& r, std::uint32_t rgb) {
  for (int x = r.left; x < r.right(); x += 2) {
    FillRect({x, r.top, 1, 1}, rgb);
    FillRect({x, r.bottom() - 1, 1, 1}, rgb);
  }
  for (int y = r.top; y < r.bottom(); y += 2) {
    FillRect({r.left, y, 1, 1}, rgb);
    FillRect({r.right() - 1, y, 1, 1}, rgb);
  }
}

void Painter::CentredText(const Rect& r, std::string_view text, std::uint32_t rgb) {
  const std::string s(text);
  cairo_text_extents_t extents{};
  cairo_text_extents(cr_.get(), s.c_str(), &extents);
  const double x = r.left + (r.width - extents.width) / 2 - extents.x_bearing;
  const double y = r.top + (r.height - extents.height) / 2 - extents.y_bearing;
  SetColour(rgb);
  cairo_move_to(cr_.get(), std::round(x), std::round(y));
  cairo_show_text(cr_.get(), s.c_str());
}

}  // namespace veskaro::wayland
