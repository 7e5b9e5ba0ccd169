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
ImageOwner LoadCursor(const char* name, const std::string& theme, int size) {
  return ImageOwner(
      XcursorLibraryLoadImage(name, theme.empty() ? nullptr : theme.c_str(), size));
}

// The theme's own size nearest `size`; a larger one rather than a smaller
// when it has one, since shrinking keeps the edges sharper than growing.
ImageOwner LoadArrow(const std::string& theme, int size) {
  auto load = [&theme](int n) {
    ImageOwner image = LoadCursor("left_ptr", theme, n);
    return image ? std::move(image) : LoadCursor("default", theme, n);
  };
  ImageOwner image = load(size);
  if (image && static_cast<int>(image->size) < size) {
    ImageOwner larger = load(2 * size - static_cast<int>(image->size) + 1);
    if (larger && static_cast<int>(larger->size) >= size) return larger;
  }
  return image;
}

// The least surface side whose device pixels hold `pixels`.
int SurfaceSide(int pixels, const Scale& device) {
  int side = device.ToLogical(pixels - 1);
  while (device.ToDevice(side) < pixels) ++side;
  return side;
}

}  // namespace

ThemeArrow LoadThemeArrow(wl_shm* shm, const std::string& theme, int size,
                          const Scale& device) {
  const ImageOwner image = LoadArrow(theme, size);
  if (!image || image->width == 0 || image->height == 0 || image->size == 0) return {};
  if (image->width > 1024 || image->height > 1024) return {};
  const double ratio = static_cast<double>(size) / image->size;
  auto scaled = [ratio](unsigned n) {
    return std::max(1, static_cast<int>(std::lround(n * ratio)));
  };
  // Clear beyond the picture to a side the surface's pixels fill exactly.
  const int width = SurfaceSide(scaled(image->width), device),
            height = SurfaceSide(scaled(image->height), device);
  ThemeArrow arrow{
      ShmBuffer::Create(shm, device.ToDevice(width), device.ToDevice(height)), width,
      height, static_cast<int>(std::lround(image->xhot * ratio)),
      static_cast<int>(std::lround(image->yhot * ratio))};
  if (!arrow.image) return {};
  // Both are premultiplied ARGB in the machine's order.
  const int imageWidth = static_cast<int>(image->width);
  Owned<cairo_surface_t> source(cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(image->pixels), CAIRO_FORMAT_ARGB32, imageWidth,
      static_cast<int>(image->height), imageWidth * 4));
  Owned<cairo_t> cr(cairo_create(arrow.image->surface()));
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_scale(cr.get(), ratio, ratio);
  cairo_set_source_surface(cr.get(), source.get(), 0, 0);
  cairo_paint(cr.get());
  cairo_surface_flush(arrow.image->surface());
  return arrow;
}

}  // namespace veskaro::wayland
