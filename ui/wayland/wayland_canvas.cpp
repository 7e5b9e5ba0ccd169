#include "ui/wayland/wayland_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "ui/wayland/wayland_painter.h"

namespace veskaro::wayland {

Canvas::Canvas(Toplevel& window, const Scale& scale, const Rect& logical,
               const CanvasSettings& settings)
    : window_(window),
      scale_(scale),
      place_(scale.ToDevice(logical)),
      settings_(settings),
      // A view of the window's picture: nothing drawn here reaches past it.
      picture_(cairo_surface_create_for_rectangle(window.scene(), place_.left, place_.top,
                                                  place_.width, place_.height)),
      pen_(cairo_create(picture_.get())) {
  // Unblended, as a copy pen: every covered pixel takes the pen's colour.
  cairo_set_antialias(pen_.get(), CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(pen_.get(), CAIRO_OPERATOR_SOURCE);
  cairo_set_line_cap(pen_.get(), CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(pen_.get(), CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(pen_.get(), scale.ToDevice(settings.penWidth));
}

// End points are pixels, whose centres lie half a unit inside cairo's grid.
// Quirk: cairo's round cap is half a disc, whose edge at an even pen width
// runs through pixel centres as the line's own edge does; the dot of a
// press and the cap of the line drawn from it then disagree on pixels, and
// a replay, which has no dot of its own, would differ from the drawing.
// Each end is a whole disc, drawn alike every time; a line of no length is
// that dot alone.
void Canvas::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2) {
  const int dx1 = scale_.ToDevice(x1), dy1 = scale_.ToDevice(y1);
  const int dx2 = scale_.ToDevice(x2), dy2 = scale_.ToDevice(y2);
  window_.scene();  // whole again, if it was let go at idle
  cairo_t* pen = pen_.get();
  SetColour(pen, settings_.penColour);
  const double radius = cairo_get_line_width(pen) / 2;
  for (const auto& [x, y] : {std::pair{dx1, dy1}, std::pair{dx2, dy2}}) {
    cairo_new_sub_path(pen);
    cairo_arc(pen, x + 0.5, y + 0.5, radius, 0, 2 * M_PI);
  }
  cairo_fill(pen);
  if (dx1 != dx2 || dy1 != dy2) {
    cairo_move_to(pen, dx1 + 0.5, dy1 + 0.5);
    cairo_line_to(pen, dx2 + 0.5, dy2 + 0.5);
    cairo_stroke(pen);
  }
  const int reach = scale_.ToDevice(settings_.penWidth) / 2 + 2;
  Changed(std::min(dx1, dx2) - reach, std::min(dy1, dy2) - reach,
          std::max(dx1, dx2) + reach + 1, std::max(dy1, dy2) + reach + 1);
}

void Canvas::Clear() {
  window_.scene();
  SetColour(pen_.get(), settings_.backgroundColour);
  cairo_paint(pen_.get());
  Changed(0, 0, place_.width, place_.height);
}

void Canvas::Changed(int left, int top, int right, int bottom) {
  left = std::clamp(left, 0, place_.width);
  right = std::clamp(right, 0, place_.width);
  top = std::clamp(top, 0, place_.height);
  bottom = std::clamp(bottom, 0, place_.height);
  cairo_surface_flush(picture_.get());
  window_.Changed({place_.left + left, place_.top + top, right - left, bottom - top});
}

}  // namespace veskaro::wayland
