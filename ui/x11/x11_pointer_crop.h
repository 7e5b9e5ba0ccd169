#pragma once

#include <cstdint>
#include <vector>

namespace veskaro::x11 {

// A black-and-white pointer picture as X bitmaps take it: rows padded to
// whole bytes, the leftmost pixel in the lowest bit.
struct PointerBitmap {
  std::int32_t width, height, hotX, hotY;
  std::vector<unsigned char> bits, mask;  // bit set: black; opaque
};

// A square picture of `size` from X bitmap data: both arrays hold
// (size + 7) / 8 bytes a row.
PointerBitmap SquareBitmap(std::int32_t size, std::int32_t hotX, std::int32_t hotY,
                           const unsigned char* bits, const unsigned char* mask);

// The same pointer cut down to its opaque pixels and its hot spot. A server
// without a hardware pointer draws the whole picture at every move, so the
// transparent margin would cost it work at every move and show nothing.
PointerBitmap CropToOpaque(const PointerBitmap& full);

}  // namespace veskaro::x11
