/*
 * Turns X bitmap arrays into PointerBitmap values and crops them to the smallest box holding every
 * opaque pixel and the hot spot, keeping one bit a pixel with byte-padded rows throughout.
 */
#include "ui/x11/x11_pointer_crop.h"

#include <algorithm>

namespace veskaro::x11 {

namespace {

// Bytes a row: a width of 20 takes 3.
std::int32_t Stride(std::int32_t width) { return (width + 7) / 8; }

bool Bit(const std::vector<unsigned char>& rows, std::int32_t width, std::int32_t x,
         std::int32_t y) {
  // Pixel 10 of a row lies in byte 1 at bit 2, since the leftmost pixel sits in the lowest bit.
  return (rows[static_cast<std::size_t>(y * Stride(width) + x / 8)] >> (x % 8) & 1) != 0;
}

void Set(std::vector<unsigned char>& rows, std::int32_t width, std::int32_t x,
         std::int32_t y) {
  rows[static_cast<std::size_t>(y * Stride(width) + x / 8)] |=
      static_cast<unsigned char>(1u << (x % 8));
}

}  // namespace

PointerBitmap SquareBitmap(std::int32_t size, std::int32_t hotX, std::int32_t hotY,
                           const unsigned char* bits, const unsigned char* mask) {
  const auto bytes = static_cast<std::size_t>(Stride(size) * size);
  return {size, size, hotX, hotY, {bits, bits + bytes}, {mask, mask + bytes}};
}

PointerBitmap CropToOpaque(const PointerBitmap& full) {
  // The box starts at the hot spot: the server wants it inside the picture.
  std::int32_t left = full.hotX, top = full.hotY, right = full.hotX, bottom = full.hotY;
  for (std::int32_t y = 0; y < full.height; ++y) {
    for (std::int32_t x = 0; x < full.width; ++x) {
      if (!Bit(full.mask, full.width, x, y)) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  // With opaque pixels from x 4 on and the hot spot at 6, left is 4 and the hot spot moves to 2;
  // an empty mask leaves a 1 × 1 box at the hot spot.
  PointerBitmap cut{
      right - left + 1, bottom - top + 1, full.hotX - left, full.hotY - top, {}, {}};
  const auto bytes = static_cast<std::size_t>(Stride(cut.width) * cut.height);
  cut.bits.assign(bytes, 0);
  cut.mask.assign(bytes, 0);
  for (std::int32_t y = 0; y < cut.height; ++y) {
    for (std::int32_t x = 0; x < cut.width; ++x) {
      if (Bit(full.mask, full.width, x + left, y + top)) Set(cut.mask, cut.width, x, y);
      if (Bit(full.bits, full.width, x + left, y + top)) Set(cut.bits, cut.width, x, y);
    }
  }
  return cut;
}

}  // namespace veskaro::x11
