/*
 * Tests CropToOpaque on pointer bitmaps built from text rows and on each picture in art::kHands.
 * Each cut must have the expected size and keep its hot spot inside it. Every pixel, read relative
 * to the hot spot, must look the same as in the full picture, with anything outside the cut
 * counting as transparent. For the hands, the cut must also cover less than three quarters of the
 * square.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/hand.inc"
#include "ui/x11/x11_pointer_crop.h"

namespace veskaro::x11 {
namespace {

// Rows of '#' black, 'o' white, '.' transparent and 'x' a black bit under a
// transparent mask bit, as a pointer bitmap.
PointerBitmap FromRows(const std::vector<std::string>& rows, int hotX, int hotY) {
  const int width = static_cast<int>(rows[0].size()),
            height = static_cast<int>(rows.size());
  // Rows are padded to whole bytes: a width of 10 or 12 gives a stride of 2.
  const int stride = (width + 7) / 8;
  PointerBitmap p{width,
                  height,
                  hotX,
                  hotY,
                  std::vector<unsigned char>(static_cast<std::size_t>(stride * height)),
                  std::vector<unsigned char>(static_cast<std::size_t>(stride * height))};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto at = static_cast<std::size_t>(y * stride + x / 8);
      // Bits run from the least significant end of each byte, so x = 9 is bit 1 << 1 of the row's
      // second byte.
      const auto bit = static_cast<unsigned char>(1u << (x % 8));
      const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      // The mask bit alone decides whether a pixel shows; 'x' sets only the picture bit, so it
      // stays transparent.
      if (c == '#' || c == 'o') p.mask[at] |= bit;
      if (c == '#' || c == 'x') p.bits[at] |= bit;
    }
  }
  return p;
}

// What a pixel at (x, y) from the hot spot shows: '#', 'o' or '.'.
char Around(const PointerBitmap& p, int x, int y) {
  // Coordinates are taken from the hot spot, so the full picture and the cut compare pixel for
  // pixel even though their origins differ.
  x += p.hotX, y += p.hotY;
  // Outside the picture reads as transparent, which is what lets a cut picture match the full
  // one's transparent margin.
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return '.';
  const auto at = static_cast<std::size_t>(y * ((p.width + 7) / 8) + x / 8);
  if ((p.mask[at] >> (x % 8) & 1) == 0) return '.';
  return (p.bits[at] >> (x % 8) & 1) != 0 ? '#' : 'o';
}

void ExpectSameOnScreen(const PointerBitmap& full, const PointerBitmap& cut) {
  // The hot spot lies inside the full picture, so offsets from -size to size-1 reach every one of
  // its pixels.
  for (int y = -full.height; y < full.height; ++y) {
    for (int x = -full.width; x < full.width; ++x) {
      ASSERT_EQ(Around(full, x, y), Around(cut, x, y)) << "at " << x << ", " << y;
    }
  }
}

struct CropCase {
  std::string name;
  std::vector<std::string> rows;
  int hotX, hotY;
  // The expected size of the cut.
  int width, height;  // of the cut picture
};

class CropTest : public ::testing::TestWithParam<CropCase> {};

TEST_P(CropTest, KeepsEveryShownPixelAndTheHotSpotInAPictureNoLarger) {
  const CropCase& c = GetParam();
  const PointerBitmap full = FromRows(c.rows, c.hotX, c.hotY);
  const PointerBitmap cut = CropToOpaque(full);
  EXPECT_EQ(cut.width, c.width);
  EXPECT_EQ(cut.height, c.height);
  // The hot spot must stay inside the cut even when no opaque pixel is near it: in
  // HotSpotInTheMargin the only opaque pixel is at (0, 0) and the hot spot at (5, 2), so the cut
  // keeps the full 6 by 3.
  ASSERT_GE(cut.hotX, 0);
  ASSERT_GE(cut.hotY, 0);
  ASSERT_LT(cut.hotX, cut.width);
  ASSERT_LT(cut.hotY, cut.height);
  ExpectSameOnScreen(full, cut);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, CropTest,
    ::testing::Values(
        CropCase{"MarginOnEverySide",
                 {"..........", "...#o.....", "...o#o....", ".........."},
                 3,
                 1,
                 3,
                 2},
        // A picture wider than one byte, cut across a byte boundary.
        CropCase{
            "AcrossBytes", {"............", ".......#o#..", ".......o#o.."}, 8, 2, 3, 2},
        CropCase{"HotSpotInTheMargin", {"#.....", "......", "......"}, 5, 2, 6, 3},
        CropCase{"NothingOpaque", {"....", "...."}, 2, 1, 1, 1},
        CropCase{"NoMargin", {"#o", "o#"}, 0, 0, 2, 2},
        // A picture bit under a transparent mask bit shows nothing and goes.
        CropCase{"OnlyTheMaskCounts", {"x...", ".#x.", "...x"}, 1, 1, 1, 1}),
    [](const auto& info) { return info.param.name; });

TEST(HandCropTest, KeepsItsLookInItsOpaqueBox) {
  for (const art::HandImage& hand : art::kHands) {
    SCOPED_TRACE(hand.size);
    const PointerBitmap full =
        SquareBitmap(hand.size, hand.hotX, hand.hotY, hand.bits, hand.maskBits);
    const PointerBitmap cut = CropToOpaque(full);
    // The cut's area must be less than three quarters of the square it came from.
    EXPECT_LT(cut.width * cut.height, hand.size * hand.size * 3 / 4);
    ExpectSameOnScreen(full, cut);
  }
}

}  // namespace
}  // namespace veskaro::x11
