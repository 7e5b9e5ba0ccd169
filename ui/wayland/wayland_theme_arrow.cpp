#include "ui/wayland/wayland_theme_arrow.h"

// Xcursor's reading of themes needs no X display; its header brings Xlib's
// macros, kept to this file.
#include <X11/Xcursor/Xcursor.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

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

ThemeArrow LoadThemeArrow(wl_shm* shm, int size) {
  ImageOwner image = LoadCursor("left_ptr", size);
  if (!image) image = LoadCursor("default", size);
  if (!image || image->width == 0 || image->height == 0) return {};
  const int width = static_cast<int>(image->width);
  const int height = static_cast<int>(image->height);
  ThemeArrow arrow{ShmBuffer::Create(shm, width, height), static_cast<int>(image->xhot),
                   static_cast<int>(image->yhot)};
  if (!arrow.image) return {};
  // Both are premultiplied ARGB in the machine's order.
  cairo_surface_t* target = arrow.image->surface();
  cairo_surface_flush(target);
  unsigned char* data = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  for (int y = 0; y < height; ++y) {
    std::memcpy(data + y * stride, image->pixels + y * width,
                static_cast<std::size_t>(width) * sizeof(std::uint32_t));
  }
  cairo_surface_mark_dirty(target);
  return arrow;
}

}  // namespace veskaro::wayland
