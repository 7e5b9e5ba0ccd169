#pragma once

#include <cstdint>
#include <vector>

#include "ui/drawn/shades.h"
#include "ui/x11/x11_connection.h"
#include "ui/x11/x11_xlib.h"

namespace veskaro::x11 {

namespace shade = drawn::shade;

// Pixel values for 0xRRGGBB colours: on a true-colour visual worked out
// here, else allocated in the default colormap on first use and given back
// together.
class Palette {
 public:
  explicit Palette(const Connection& connection) noexcept : connection_(connection) {}
  Palette(const Palette&) = delete;
  Palette& operator=(const Palette&) = delete;
  ~Palette();

  unsigned long Pixel(std::uint32_t rgb);

 private:
  struct Entry {
    std::uint32_t rgb;
    unsigned long pixel;
    bool allocated;
  };

  const Connection& connection_;
  std::vector<Entry> entries_;
};

}  // namespace veskaro::x11
