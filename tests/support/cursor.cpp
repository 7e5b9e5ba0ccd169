/*
 * Builds pointer pictures as lists of 32-bit ARGB pixels, either from the hand bitmaps compiled in
 * or from the server's current cursor through XFIXES. It compares two of them by laying both on
 * their hot spots, where transparent pixels and positions off a picture both count as 0.
 */
#include "tests/support/cursor.h"

#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace veskaro::e2e {

namespace {

#include "resources/hand-64-mask.xbm"
#include "resources/hand-64.xbm"
#include "resources/hand-mask.xbm"
#include "resources/hand.xbm"

PointerImage FromBitmaps(int width, int height, int xhot, int yhot,
                         const unsigned char* bits, const unsigned char* mask) {
  PointerImage hand{width, height, xhot, yhot, {}};
  // XBM rows are padded to whole bytes: a 13-pixel row takes (13 + 7) / 8 = 2 bytes.
  const int stride = (width + 7) / 8;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Bits run least significant first within a byte, so x = 9 reads bit 1 of the row's second
      // byte.
      const int byte = y * stride + x / 8, bit = 1 << (x % 8);
      const bool opaque = (mask[byte] & bit) != 0, black = (bits[byte] & bit) != 0;
      // The mask alone decides opacity; only opaque pixels take black or white from the picture.
      hand.argb.push_back(!opaque ? 0u : black ? 0xFF000000u : 0xFFFFFFFFu);
    }
  }
  return hand;
}

// The pixel at (x, y) from the hot spot; transparent of any colour, or off
// the picture, counts as 0.
std::uint32_t Around(const PointerImage& p, int x, int y) {
  x += p.xhot, y += p.yhot;
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
  const std::uint32_t pixel = p.argb[static_cast<std::size_t>(y * p.width + x)];
  return (pixel >> 24) == 0 ? 0 : pixel;
}

}  // namespace

PointerImage CommittedHand(int size) {
  return size == 64 ? FromBitmaps(hand_64_width, hand_64_height, hand_64_x_hot,
                                  hand_64_y_hot, hand_64_bits, hand_64_mask_bits)
                    : FromBitmaps(hand_width, hand_height, hand_x_hot, hand_y_hot,
                                  hand_bits, hand_mask_bits);
}

bool LookTheSame(const PointerImage& a, const PointerImage& b) {
  // The scan spans both pictures around their hot spots: with hot spots at x 5 and 10 and widths
  // 20 and 30, x runs from -10 up to 20.
  const int left = -std::max(a.xhot, b.xhot), top = -std::max(a.yhot, b.yhot);
  const int right = std::max(a.width - a.xhot, b.width - b.xhot);
  const int bottom = std::max(a.height - a.yhot, b.height - b.yhot);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (Around(a, x, y) != Around(b, x, y)) return false;
    }
  }
  return true;
}

PointerImage CurrentCursor(const XDisplay& display) {
  int event = 0, error = 0;
  if (!XFixesQueryExtension(display.get(), &event, &error)) {
    throw std::runtime_error("the X server has no XFIXES extension");
  }
  // XFixesGetCursorImage's result is released with XFree through this deleter, also when a later
  // step throws.
  struct Freer {
    void operator()(XFixesCursorImage* image) const { XFree(image); }
  };
  const std::unique_ptr<XFixesCursorImage, Freer> image(
      XFixesGetCursorImage(display.get()));
  if (!image) throw std::runtime_error("XFixesGetCursorImage failed");
  PointerImage shape{image->width, image->height, image->xhot, image->yhot, {}};
  // The pixels come as unsigned long, one 32-bit ARGB value each.
  const std::size_t count = std::size_t{image->width} * image->height;
  for (std::size_t i = 0; i < count; ++i) {
    shape.argb.push_back(static_cast<std::uint32_t>(image->pixels[i]));
  }
  return shape;
}

}  // namespace veskaro::e2e
