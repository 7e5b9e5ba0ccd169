/*
 * The drawn widgets' painter on cairo: each Painter draws on a surface cut from the window's
 * picture at area, so coordinates start at the area's corner and nothing spills past it. Shapes
 * take their colour through Use each time; text needs a font.
 */
#include "ui/wayland/wayland_painter.h"

#include <cmath>
#include <string>

#include "ui/drawn/shades.h"

namespace veskaro::wayland {

Painter::Painter(cairo_surface_t* picture, const Rect& area, cairo_font_face_t* font,
                 double textPixels)
    : hasFont_(font != nullptr),
      part_(cairo_surface_create_for_rectangle(picture, area.left, area.top, area.width,
                                               area.height)),
      cr_(cairo_create(part_.get())) {
  cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_NONE);
  if (hasFont_) cairo_set_font_face(cr_.get(), font);
  cairo_set_font_size(cr_.get(), textPixels);
}

void SetColour(cairo_t* cr, drawn::Rgb colour) {
  // 0xFF8000 gives 1.0, 128/255 (about 0.5) and 0.
  cairo_set_source_rgb(cr, ((colour >> 16) & 0xFF) / 255.0,
                       ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0);
}

void Painter::Use(drawn::Rgb colour) { SetColour(cr_.get(), colour); }

int Painter::TextWidth(std::string_view text) const {
  if (!hasFont_) return 0;
  cairo_text_extents_t extents{};
  // A copy, since cairo needs a terminated string and a string_view may not end in one.
  cairo_text_extents(cr_.get(), std::string(text).c_str(), &extents);
  return static_cast<int>(std::lround(extents.x_advance));
}

drawn::FontMetrics Painter::Metrics() const {
  if (!hasFont_) return {0, 0, 0};
  cairo_font_extents_t font{};
  cairo_font_extents(cr_.get(), &font);
  return {static_cast<int>(std::lround(font.ascent)),
          static_cast<int>(std::lround(font.descent)),
          static_cast<int>(std::lround(font.height))};
}

void Painter::FillRect(drawn::Rgb colour, const Rect& area) {
  Use(colour);
  cairo_rectangle(cr_.get(), area.left, area.top, area.width, area.height);
  cairo_fill(cr_.get());
}

void Painter::FillCircle(drawn::Rgb colour, int left, int top, int diameter) {
  Use(colour);
  const double r = diameter / 2.0;
  // Diameter 5 at (10, 10): centre (12.5, 12.5), radius 2.5.
  cairo_arc(cr_.get(), left + r, top + r, r, 0, 2 * M_PI);
  cairo_fill(cr_.get());
}

// Pixel centres lie half a unit inside cairo's grid; the thinnest line's
// square ends cover both end pixels.
void Painter::Line(drawn::Rgb colour, int width, int x1, int y1, int x2, int y2) {
  Use(colour);
  // Zero or less draws at width 1 with square caps: from (0, 0) to (3, 0) the path runs 0.5 to 3.5
  // and the caps reach 0 and 4, covering pixels 0 to 3.
  cairo_set_line_width(cr_.get(), width > 0 ? width : 1);
  cairo_set_line_cap(cr_.get(), width > 0 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_SQUARE);
  cairo_move_to(cr_.get(), x1 + 0.5, y1 + 0.5);
  cairo_line_to(cr_.get(), x2 + 0.5, y2 + 0.5);
  cairo_stroke(cr_.get());
}

// Around the outline clockwise from the top-left corner, every other pixel.
void Painter::DottedRect(drawn::Rgb colour, const Rect& area) {
  const int l = area.left, t = area.top, r = area.right() - 1, b = area.bottom() - 1;
  int step = 0;
  auto dot = [&](int x, int y) {
    // step runs on across the sides, and each side stops short of the corner the next starts from,
    // so each outline pixel is visited once and the alternation goes on round the corners.
    if (step++ % 2 == 0) FillRect(colour, {x, y, 1, 1});
  };
  for (int x = l; x < r; ++x) dot(x, t);
  for (int y = t; y < b; ++y) dot(r, y);
  for (int x = r; x > l; --x) dot(x, b);
  for (int y = b; y > t; --y) dot(l, y);
}

void Painter::Text(int x, int baseline, std::string_view text) {
  if (!hasFont_) return;
  Use(drawn::shade::kText);
  cairo_move_to(cr_.get(), x, baseline);
  cairo_show_text(cr_.get(), std::string(text).c_str());
}

}  // namespace veskaro::wayland
