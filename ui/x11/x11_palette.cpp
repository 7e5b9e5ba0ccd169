#include "ui/x11/x11_palette.h"

#include <bit>

namespace veskaro::x11 {

namespace {

// An 8-bit channel in the bits of a true-colour visual's mask, rounded as
// the server rounds an allocation.
unsigned long Channel(std::uint32_t value, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  return ((value * top + 127) / 255) << shift;
}

}  // namespace

Palette::~Palette() {
  for (Entry& e : entries_) {
    if (e.allocated) {
      XFreeColors(connection_.display(), connection_.colormap(), &e.pixel, 1, 0);
    }
  }
}

unsigned long Palette::Pixel(std::uint32_t rgb) {
  for (const Entry& e : entries_) {
    if (e.rgb == rgb) return e.pixel;
  }
  // A true-colour pixel is the colour itself: no round trip to the server.
  const Visual* v = connection_.visual();
  if (v->c_class == TrueColor) {
    const unsigned long pixel = Channel((rgb >> 16) & 0xFF, v->red_mask) |
                                Channel((rgb >> 8) & 0xFF, v->green_mask) |
                                Channel(rgb & 0xFF, v->blue_mask);
    entries_.push_back({rgb, pixel, false});
    return pixel;
  }
  XColor colour{};
  // X colour channels are 16 bits: 0xAB becomes 0xABAB.
  colour.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 0x101);
  colour.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 0x101);
  colour.blue = static_cast<unsigned short>((rgb & 0xFF) * 0x101);
  colour.flags = DoRed | DoGreen | DoBlue;
  if (!XAllocColor(connection_.display(), connection_.colormap(), &colour)) {
    const bool light =
        ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) > 3 * 0x80;
    return light ? WhitePixel(connection_.display(), connection_.screen())
                 : BlackPixel(connection_.display(), connection_.screen());
  }
  entries_.push_back({rgb, colour.pixel, true});
  return colour.pixel;
}

}  // namespace veskaro::x11
