#include "ui/x11/x11_resources.h"

#include <cstdlib>
#include <string>

#include "resources/hand.inc"
#include "ui/x11/x11_xlib.h"

namespace veskaro::x11 {

namespace {

CursorOwner MakeHand(const Connection& c, const art::HandImage& hand) {
  Display* d = c.display();
  auto bitmap = [&](const unsigned char* bits) {
    return PixmapOwner(
        d, XCreateBitmapFromData(d, c.root(), reinterpret_cast<const char*>(bits),
                                 hand.size, hand.size));
  };
  const PixmapOwner source = bitmap(hand.bits), mask = bitmap(hand.maskBits);
  XColor black{}, white{};
  white.red = white.green = white.blue = 0xFFFF;
  return CursorOwner(d, XCreatePixmapCursor(d, source.get(), mask.get(), &black, &white,
                                            hand.hotX, hand.hotY));
}

// The hand nearest the scaled 32 × 32 one; a tie takes the larger (64 from 1.5 on).
const art::HandImage& HandFor(const Scale& scale) {
  const int wanted = scale.ToDevice(art::kHands[0].size);
  const art::HandImage* best = &art::kHands[0];
  for (const art::HandImage& hand : art::kHands) {
    if (std::abs(hand.size - wanted) <= std::abs(best->size - wanted)) best = &hand;
  }
  return *best;
}

std::string AllCaptions(const WindowDescription& description) {
  std::string text;
  for (const ControlEntry& c : description.controls) text += c.caption;
  return text;
}

}  // namespace

Resources::Resources(const Connection& connection, const WindowDescription& description,
                     const Scale& scale)
    : palette_(connection),
      hand_(MakeHand(connection, HandFor(scale))),
      arrow_(connection.display(), XCreateFontCursor(connection.display(), XC_left_ptr)),
      captions_(OpenFontFor(connection, AllCaptions(description),
                            kGuiFontPixels * scale.factor())),
      text_(connection, shade::kText) {}

}  // namespace veskaro::x11
