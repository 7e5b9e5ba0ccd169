#pragma once

// The program's 32 x 32 hand as an X pointer, cut as the program cuts it,
// for the floors that carry the same pointer.
#include <X11/Xlib.h>

#include <vector>

#include "resources/hand.inc"
#include "ui/x11/x11_pointer_crop.h"

inline Cursor MakeProgramHand(Display* d, Window w) {
  const veskaro::art::HandImage& hand = veskaro::art::kHands[0];
  const veskaro::x11::PointerBitmap cut =
      veskaro::x11::CropToOpaque(veskaro::x11::SquareBitmap(
          hand.size, hand.hotX, hand.hotY, hand.bits, hand.maskBits));
  const auto bitmap = [&](const std::vector<unsigned char>& bits) {
    return XCreateBitmapFromData(d, w, reinterpret_cast<const char*>(bits.data()),
                                 static_cast<unsigned>(cut.width),
                                 static_cast<unsigned>(cut.height));
  };
  XColor black{}, white{};
  white.red = white.green = white.blue = 0xFFFF;
  return XCreatePixmapCursor(d, bitmap(cut.bits), bitmap(cut.mask), &black, &white,
                             static_cast<unsigned>(cut.hotX),
                             static_cast<unsigned>(cut.hotY));
}
