/*
 * Paints the program's active title bar into a cairo RGB24 image and copies it out row by row as
 * packed 0xRRGGBB values. Each row is read through the stride, so any padding at the end of a row
 * is left out.
 */
#include "tests/e2e/wayland/painted_bar.h"

#include <cairo.h>

#include "ui/drawn/title_bar.h"
#include "ui/wayland/wayland_painter.h"

namespace veskaro::e2e {

std::vector<std::uint32_t> PaintedTitleBar(int width, int height) {
  const wayland::Owned<cairo_surface_t> pixels(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  {
    // The bar and painter live in this block, so they are gone before the surface is flushed and
    // read.
    drawn::TitleBar bar(width, height, "");
    bar.SetActive(true);
    wayland::Painter painter(pixels.get(), Rect{0, 0, width, height}, nullptr, 0);
    bar.Paint(painter);
  }
  cairo_surface_flush(pixels.get());
  const unsigned char* data = cairo_image_surface_get_data(pixels.get());
  const int stride = cairo_image_surface_get_stride(pixels.get());
  std::vector<std::uint32_t> painted;
  for (int y = 0; y < height; ++y) {
    // The stride can exceed width × 4, so each row starts at y × stride.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    painted.insert(painted.end(), row, row + width);
  }
  // RGB24 leaves the top byte of each pixel unused, so it is cleared.
  for (std::uint32_t& p : painted) p &= 0xFFFFFF;
  return painted;
}

}  // namespace veskaro::e2e
