// The input floor: an Xlib client that only reads the pointer's moves over
// a window where the program's canvas would be, and discards them. When a
// move reaches the sentinel point it marks it, so that the bench sees when
// every move before it has been read. With "hand", the window shows the
// program's pointer, cut as the program cuts it: a server without a hardware
// pointer draws it at every move, and its size is part of that cost.
//   veskaro_floor_input X Y WIDTH HEIGHT SENTINEL_X SENTINEL_Y [hand]
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "resources/hand.inc"
#include "ui/x11_pointer_crop.h"

namespace {

struct DisplayCloser {
  void operator()(Display* d) const noexcept { XCloseDisplay(d); }
};

void ShowHand(Display* d, Window w) {
  const veskaro::art::HandImage& hand = veskaro::art::kHands[0];
  const veskaro::PointerBitmap cut = veskaro::CropToOpaque(
      veskaro::SquareBitmap(hand.size, hand.hotX, hand.hotY, hand.bits, hand.maskBits));
  const auto bitmap = [&](const std::vector<unsigned char>& bits) {
    return XCreateBitmapFromData(d, w, reinterpret_cast<const char*>(bits.data()),
                                 static_cast<unsigned>(cut.width),
                                 static_cast<unsigned>(cut.height));
  };
  const Pixmap source = bitmap(cut.bits), mask = bitmap(cut.mask);
  XColor black{}, white{};
  white.red = white.green = white.blue = 0xFFFF;
  XDefineCursor(d, w,
                XCreatePixmapCursor(d, source, mask, &black, &white,
                                    static_cast<unsigned>(cut.hotX),
                                    static_cast<unsigned>(cut.hotY)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7 && !(argc == 8 && std::strcmp(argv[7], "hand") == 0)) return 2;
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return 1;
  Display* d = display.get();
  XSetWindowAttributes attributes{};
  attributes.background_pixel = WhitePixel(d, DefaultScreen(d));
  // The canvas's own selection, so the server delivers the same events.
  attributes.event_mask =
      ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  const Window w =
      XCreateWindow(d, DefaultRootWindow(d), std::atoi(argv[1]), std::atoi(argv[2]),
                    static_cast<unsigned>(std::atoi(argv[3])),
                    static_cast<unsigned>(std::atoi(argv[4])), 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  const int sentinelX = std::atoi(argv[5]), sentinelY = std::atoi(argv[6]);
  const GC gc = DefaultGC(d, DefaultScreen(d));
  if (argc == 8) ShowHand(d, w);
  XMapWindow(d, w);
  for (;;) {
    XEvent event;
    XNextEvent(d, &event);
    if (event.type == MotionNotify && event.xmotion.x == sentinelX &&
        event.xmotion.y == sentinelY) {
      XFillRectangle(d, w, gc, sentinelX - 3, sentinelY - 3, 7, 7);
      XFlush(d);
    }
  }
}
