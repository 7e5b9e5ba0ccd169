#include "ui/wayland/wayland_theme_arrow.h"

// Xcursor's reading of themes needs no X display; its header brings Xlib's
// macros, kept to this file.
#include <X11/Xcursor/Xcursor.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "ui/wayland/wayland_handles.h"

namespace veskaro::wayland {

namespace {

struct ImageDestroyer {
  void operator()(XcursorImage* p) const noexcept { XcursorImageDestroy(p); }
};
using ImageOwner = std::unique_ptr<XcursorImage, ImageDestroyer>;

// Falls back on the "default" theme, and follows what a theme inherits.
ImageOwner LoadCursor(const char* name, int size) {
  return ImageOwner(XcursorLibraryLoadImage(name, std::getenv("XCURSOR_THEME"), size));
}

}  // namespace

// The theme's own size nearest `size`; a larger one rather than a smaller
// when it has one, since shrinking keeps the edges sharper than growing.
ImageOwner LoadArrow(int size) {
  auto load = [](int n) {
    ImageOwner image = LoadCursor("left_ptr", n);
    return image ? std::move(image) : LoadCursor("default", n);
  };
  ImageOwner image = load(size);
  if (image && static_cast<int>(image->size) < size) {
    ImageOwner larger = load(2 * size - static_cast<int>(image->size) + 1);
    if (larger && static_cast<int>(larger->size) >= size) return larger;
  }
  return image;
}

ThemeArrow LoadThemeArrow(wl_shm* shm, int size, int scale) {
  const ImageOwner image = LoadArrow(size * scale);
  if (!image || image->width == 0 || image->height == 0 || image->size == 0) return {};
  const double ratio = static_cast<double>(size * scale) / image->size;
  // Clear to the next multiple of the scale, as a buffer scale needs.
  auto scaled = [ratio, scale](unsigned n) {
    const int pixels = std::max(1, static_cast<int>(std::lround(n * ratio)));
    return (pixels + scale - 1) / scale * scale;
  };
  ThemeArrow arrow{ShmBuffer::Create(shm, scaled(image->width), scaled(image->height)),
                   static_cast<int>(std::lround(image->xhot * ratio)),
                   static_cast<int>(std::lround(image->yhot * ratio))};
  if (!arrow.image) return {};
  // Both are premultiplied ARGB in the machine's order.
  const int width = static_cast<int>(image->width);
  Owned<cairo_surface_t> source(cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(image->pixels), CAIRO_FORMAT_ARGB32, width,
      static_cast<int>(image->height), width * 4));
  Owned<cairo_t> cr(cairo_create(arrow.image->surface()));
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_scale(cr.get(), ratio, ratio);
  cairo_set_source_surface(cr.get(), source.get(), 0, 0);
  cairo_paint(cr.get());
  cairo_surface_flush(arrow.image->surface());
  return arrow;
}

}  // namespace veskaro::wayland
