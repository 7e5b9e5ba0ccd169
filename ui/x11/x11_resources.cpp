/*
 * Holds the X resources shared by the windows: a palette, the caption font matched to every
 * caption at the desktop scale, the text colour, and two pointers made only when first asked for
 * and kept afterwards.
 */
#include "ui/x11/x11_resources.h"

#include <cstdlib>
#include <string>

#include "resources/hand.inc"
#include "ui/x11/x11_pointer_crop.h"
#include "ui/x11/x11_xlib.h"

namespace veskaro::x11 {

namespace {

CursorOwner MakeHand(const Connection& c, const art::HandImage& hand) {
  Display* d = c.display();
  // The cropped picture sets both bitmaps' sizes and the hot spot handed to the server.
  const PointerBitmap cut = CropToOpaque(
      SquareBitmap(hand.size, hand.hotX, hand.hotY, hand.bits, hand.maskBits));
  auto bitmap = [&](const std::vector<unsigned char>& bits) {
    return PixmapOwner(
        d, XCreateBitmapFromData(d, c.root(), reinterpret_cast<const char*>(bits.data()),
                                 static_cast<unsigned>(cut.width),
                                 static_cast<unsigned>(cut.height)));
  };
  const PixmapOwner source = bitmap(cut.bits), mask = bitmap(cut.mask);
  // Channels are 16-bit, so 0xFFFF is full white; set source bits take the first colour, black.
  XColor black{}, white{};
  white.red = white.green = white.blue = 0xFFFF;
  return CursorOwner(d, XCreatePixmapCursor(d, source.get(), mask.get(), &black, &white,
                                            static_cast<unsigned>(cut.hotX),
                                            static_cast<unsigned>(cut.hotY)));
}

// The hand nearest the scaled 32 × 32 one; a tie takes the larger (64 from 1.5 on).
const art::HandImage& HandFor(const Scale& scale) {
  // The target is the first hand's size in device pixels; with <= a tie goes to the later entry in
  // kHands.
  const int wanted = scale.ToDevice(art::kHands[0].size);
  const art::HandImage* best = &art::kHands[0];
  for (const art::HandImage& hand : art::kHands) {
    if (std::abs(hand.size - wanted) <= std::abs(best->size - wanted)) best = &hand;
  }
  return *best;
}

}  // namespace

Resources::Resources(const Connection& connection, const WindowDescription& description,
                     const Scale& scale)
    : connection_(connection),
      scale_(scale),
      palette_(connection),
      captions_(OpenFontFor(connection, AllCaptions(description),
                            kTextPixels * scale.factor())),
      text_(connection, shade::kText) {}

Cursor Resources::pointer(PointerShape shape) {
  if (shape == PointerShape::PointingHand) {
    if (!hand_) hand_ = MakeHand(connection_, HandFor(scale_));
    return hand_.get();
  }
  // The arrow comes from the server's standard cursor font rather than from a bitmap.
  if (!arrow_) {
    Display* d = connection_.display();
    arrow_ = CursorOwner(d, XCreateFontCursor(d, XC_left_ptr));
  }
  return arrow_.get();
}

}  // namespace veskaro::x11
