#include "ui/wayland/wayland_canvas.h"

#include <algorithm>

#include "ui/wayland/wayland_painter.h"
#include "ui/wayland/wayland_pen.h"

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
      pen_(cairo_create(picture_.get())),
      stamps_(scale.ToDevice(settings.penWidth)),
      pixel_(PixelOf(settings.penColour)),
      scene_(window.scene()),
      stride_(cairo_image_surface_get_stride(scene_)) {
  // Unblended, as a copy pen: every covered pixel takes the pen's colour.
  cairo_set_antialias(pen_.get(), CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(pen_.get(), CAIRO_OPERATOR_SOURCE);
  cairo_set_line_cap(pen_.get(), CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(pen_.get(), CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(pen_.get(), scale.ToDevice(settings.penWidth));
}

// The pen's colour as the picture holds it, from cairo itself.
std::uint32_t Canvas::PixelOf(drawn::Rgb colour) {
  const Owned<cairo_surface_t> dot(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  {
    const Owned<cairo_t> cr(cairo_create(dot.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    SetColour(cr.get(), colour);
    cairo_paint(cr.get());
  }
  cairo_surface_flush(dot.get());
  return *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(dot.get()));
}

// A piece too long for a stamp, rare under a hand, is traced as it comes.
void Canvas::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2) {
  const int dx1 = scale_.ToDevice(x1), dy1 = scale_.ToDevice(y1);
  const int dx2 = scale_.ToDevice(x2), dy2 = scale_.ToDevice(y2);
  window_.scene();  // whole again, if it was let go at idle
  cairo_surface_flush(scene_);
  unsigned char* origin = cairo_image_surface_get_data(scene_) +
                          std::ptrdiff_t{place_.top} * stride_ + place_.left * 4;
  if (stamps_.Stamp(origin, stride_, place_.width, place_.height, dx1, dy1, dx2, dy2,
                    pixel_)) {
    cairo_surface_mark_dirty(scene_);
  } else {
    SetColour(pen_.get(), settings_.penColour);
    TracePiece(pen_.get(), dx1, dy1, dx2, dy2);
    cairo_surface_flush(picture_.get());
  }
  const int reach = scale_.ToDevice(settings_.penWidth) / 2 + 2;
  Changed(std::min(dx1, dx2) - reach, std::min(dy1, dy2) - reach,
          std::max(dx1, dx2) + reach + 1, std::max(dy1, dy2) + reach + 1);
}

void Canvas::Clear() {
  window_.scene();
  SetColour(pen_.get(), settings_.backgroundColour);
  cairo_paint(pen_.get());
  cairo_surface_flush(picture_.get());
  Changed(0, 0, place_.width, place_.height);
}

void Canvas::Changed(int left, int top, int right, int bottom) {
  left = std::clamp(left, 0, place_.width);
  right = std::clamp(right, 0, place_.width);
  top = std::clamp(top, 0, place_.height);
  bottom = std::clamp(bottom, 0, place_.height);
  window_.Changed({place_.left + left, place_.top + top, right - left, bottom - top});
}

}  // namespace veskaro::wayland
