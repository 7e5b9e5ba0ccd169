/*
 * Stamps a pen's stroke between two nearby pixels straight into a 32-bit picture. Each offset
 * between the end points, up to kReach either way, is traced once with cairo into an A8 mask, cut
 * into horizontal spans relative to the start and kept in shapes_; later strokes of that offset
 * only fill the spans, clipped to the picture. A longer piece is not drawn and Stamp returns
 * false.
 */
#include "ui/wayland/wayland_pen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

namespace veskaro::wayland {

namespace {

// This file goes without the backend's protocols, and their handles.
struct CairoRelease {
  void operator()(cairo_t* p) const noexcept { cairo_destroy(p); }
  void operator()(cairo_surface_t* p) const noexcept { cairo_surface_destroy(p); }
};
template <typename T>
using Held = std::unique_ptr<T, CairoRelease>;

}  // namespace

// End points are pixels, whose centres lie half a unit inside cairo's grid.
void TracePiece(cairo_t* cr, int x1, int y1, int x2, int y2) {
  const double radius = cairo_get_line_width(cr) / 2;
  for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
    // A new sub-path, so no line joins a circle to the point before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 0.5, y + 0.5, radius, 0, 2 * M_PI);
  }
  cairo_fill(cr);
  if (x1 != x2 || y1 != y2) {
    cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
    cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
    cairo_stroke(cr);
  }
}

bool PenStamps::Stamp(unsigned char* picture, int stride, int width, int height, int x1,
                      int y1, int x2, int y2, std::uint32_t pixel) {
  const int dx = x2 - x1, dy = y2 - y1;
  if (std::abs(dx) > kReach || std::abs(dy) > kReach) return false;
  for (const Span& s : Shape(dx, dy)) {
    const int y = y1 + s.y;
    if (y < 0 || y >= height) continue;
    // right is exclusive, as in each span.
    const int left = std::max(x1 + s.left, 0), right = std::min(x1 + s.right, width);
    if (left >= right) continue;
    // In ptrdiff_t so that y * stride cannot overflow int.
    auto* row = reinterpret_cast<std::uint32_t*>(picture + std::ptrdiff_t{y} * stride);
    std::fill(row + left, row + right, pixel);
  }
  return true;
}

// Traced once into a mask with room for the pen around both ends.
const std::vector<PenStamps::Span>& PenStamps::Shape(int dx, int dy) {
  // One index for dx and dy, each in -kReach..kReach: (-kReach, -kReach) is 0; an empty list there
  // is one not yet traced.
  const int key = (dy + kReach) * (2 * kReach + 1) + dx + kReach;
  std::vector<Span>& shape = shapes_[key];
  if (!shape.empty()) return shape;
  const int margin = width_ / 2 + 2;
  // Room for half the pen plus two pixels round each end; a negative dx or dy moves the start
  // right or down. Width 4, dx -3, dy 2: margin 4, start (7, 4), end (4, 6), mask 12 by 11.
  const int x0 = margin + std::max(0, -dx), y0 = margin + std::max(0, -dy);
  const int w = std::abs(dx) + 2 * margin + 1, h = std::abs(dy) + 2 * margin + 1;
  const Held<cairo_surface_t> mask(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
  {
    const Held<cairo_t> cr(cairo_create(mask.get()));
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr.get(), width_);
    cairo_set_source_rgba(cr.get(), 0, 0, 0, 1);
    TracePiece(cr.get(), x0, y0, x0 + dx, y0 + dy);
  }
  // The context was destroyed above; the flush comes before the bytes are read.
  cairo_surface_flush(mask.get());
  const unsigned char* bytes = cairo_image_surface_get_data(mask.get());
  const int stride = cairo_image_surface_get_stride(mask.get());
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = bytes + std::ptrdiff_t{y} * stride;
    for (int x = 0; x < w;) {
      if (row[x] == 0) {
        ++x;
        continue;
      }
      const int left = x;
      while (x < w && row[x] != 0) ++x;
      shape.push_back({static_cast<std::int16_t>(y - y0),
                       static_cast<std::int16_t>(left - x0),
                       static_cast<std::int16_t>(x - x0)});
    }
  }
  return shape;
}

}  // namespace veskaro::wayland
