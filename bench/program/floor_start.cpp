// The start-up floor: the least an Xlib program does to show the same thing
// the program shows first. It opens the font the program opens, maps one
// window of the program's client size, and draws one line of text on the
// first Expose; then it waits to be killed. With "dressed" it also carries
// what the program's window carries for the desktop, which costs memory
// though not the first picture: the title, the five icons and the two
// pointers (the hand cut as the program cuts it).
//   veskaro_floor_start X Y WIDTH HEIGHT [dressed]
#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/cursorfont.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "floor_caption_pattern.h"
#include "floor_hand.h"
#include "resources/icons.inc"

namespace {

constexpr char kLine[] = "clear play";

struct DisplayCloser {
  void operator()(Display* d) const noexcept { XCloseDisplay(d); }
};

XftFont* OpenFont(Display* d) {
  FcPattern* pattern = veskaro::bench::CaptionPattern();
  FcResult result = FcResultNoMatch;
  FcPattern* match = XftFontMatch(d, DefaultScreen(d), pattern, &result);
  FcPatternDestroy(pattern);
  return match != nullptr ? XftFontOpenPattern(d, match) : nullptr;
}

void DrawLine(Display* d, Window w, XftFont* font) {
  Visual* visual = DefaultVisual(d, DefaultScreen(d));
  const Colormap colormap = DefaultColormap(d, DefaultScreen(d));
  XftDraw* draw = XftDrawCreate(d, w, visual, colormap);
  XRenderColor black{0, 0, 0, 0xFFFF};
  XftColor colour{};
  XftColorAllocValue(d, visual, colormap, &black, &colour);
  XftDrawStringUtf8(draw, &colour, font, 136, 393,
                    reinterpret_cast<const FcChar8*>(kLine), sizeof kLine - 1);
  XftColorFree(d, visual, colormap, &colour);
  XftDrawDestroy(draw);
  XFlush(d);
}

void Dress(Display* d, Window w) {
  constexpr std::string_view kTitle = "Veskaro 动画录制";
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  for (const Atom name : {XInternAtom(d, "_NET_WM_NAME", False), XA_WM_NAME}) {
    XChangeProperty(d, w, name, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(kTitle.data()),
                    static_cast<int>(kTitle.size()));
  }
  std::vector<long> icon;
  for (std::size_t i = 0; i < std::size(veskaro::art::kIcons); ++i) {
    icon.insert(icon.end(), veskaro::art::kIcons[i],
                veskaro::art::kIcons[i] + veskaro::art::kIconWords[i]);
  }
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(icon.data()),
                  static_cast<int>(icon.size()));
  MakeProgramHand(d, w);
  XDefineCursor(d, w, XCreateFontCursor(d, XC_left_ptr));
}

}  // namespace

int main(int argc, char** argv) {
  const bool dressed = argc == 6 && std::strcmp(argv[5], "dressed") == 0;
  if (argc != 5 && !dressed) return 2;
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return 1;
  Display* d = display.get();
  XftFont* font = OpenFont(d);
  if (font == nullptr) return 1;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = 0xF0F0F0;  // the program's 3D face
  attributes.event_mask = ExposureMask;
  const Window w =
      XCreateWindow(d, DefaultRootWindow(d), std::atoi(argv[1]), std::atoi(argv[2]),
                    static_cast<unsigned>(std::atoi(argv[3])),
                    static_cast<unsigned>(std::atoi(argv[4])), 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  if (dressed) Dress(d, w);
  XMapWindow(d, w);
  bool painted = false;
  for (;;) {
    XEvent event;
    XNextEvent(d, &event);
    if (event.type == Expose && !painted) {
      DrawLine(d, w, font);
      painted = true;
    }
  }
}
