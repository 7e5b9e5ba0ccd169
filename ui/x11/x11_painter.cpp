/*
 * Paints the drawn widgets into one window. Shapes go through a single GC whose foreground and
 * line settings are changed call by call, and text goes through a separate Xft text painter and
 * font measure. lineWidth_ mirrors the GC's solid line width so that repeated lines of the same
 * width skip a request. DottedRect switches the GC to dashes and restores solid thin lines,
 * keeping that mirror true.
 */
#include "ui/x11/x11_painter.h"

namespace veskaro::x11 {

Painter::Painter(const Connection& connection, Palette& palette, Drawable target,
                 XftFont* font, const TextColour& text)
    : connection_(connection),
      palette_(palette),
      target_(target),
      gc_(connection.display(), XCreateGC(connection.display(), target, 0, nullptr)),
      text_(connection, target),
      font_(connection, font),
      textColour_(text) {}

void Painter::UseColour(drawn::Rgb colour) {
  XSetForeground(connection_.display(), gc_.get(), palette_.Pixel(colour));
}

void Painter::UseSolidLine(int width) {
  // This relies on every other change to the GC's line style resetting lineWidth_, as DottedRect
  // does.
  if (width == lineWidth_) return;
  lineWidth_ = width;
  // Width 0 is X's thin line; round caps and joins are used for wider lines only.
  XSetLineAttributes(connection_.display(), gc_.get(), width, LineSolid,
                     width > 0 ? CapRound : CapButt, width > 0 ? JoinRound : JoinMiter);
}

void Painter::FillRect(drawn::Rgb colour, const Rect& area) {
  UseColour(colour);
  XFillRectangle(connection_.display(), target_, gc_.get(), area.left, area.top,
                 static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
}

void Painter::FillCircle(drawn::Rgb colour, int left, int top, int diameter) {
  UseColour(colour);
  const auto size = static_cast<unsigned>(diameter);
  // X measures angles in 64ths of a degree, so 360 * 64 is a full circle.
  XFillArc(connection_.display(), target_, gc_.get(), left, top, size, size, 0, 360 * 64);
}

void Painter::Line(drawn::Rgb colour, int width, int x1, int y1, int x2, int y2) {
  UseColour(colour);
  UseSolidLine(width);
  XDrawLine(connection_.display(), target_, gc_.get(), x1, y1, x2, y2);
}

// X draws a rectangle's outline one pixel wider and taller than its size.
void Painter::DottedRect(drawn::Rgb colour, const Rect& area) {
  Display* d = connection_.display();
  GC gc = gc_.get();
  static constexpr char kDots[] = {1, 1};
  UseColour(colour);
  XSetLineAttributes(d, gc, 0, LineOnOffDash, CapButt, JoinMiter);
  XSetDashes(d, gc, 0, kDots, 2);
  // A 10-pixel width is passed as 9, so the outline covers exactly 10 pixels.
  XDrawRectangle(d, target_, gc, area.left, area.top,
                 static_cast<unsigned>(area.width - 1),
                 static_cast<unsigned>(area.height - 1));
  // Solid thin lines are restored so that a later Line is not dashed.
  XSetLineAttributes(d, gc, 0, LineSolid, CapButt, JoinMiter);
  lineWidth_ = 0;
}

void Painter::Text(int x, int baseline, std::string_view text) {
  text_.Draw(font_.font(), textColour_, x, baseline, text);
}

}  // namespace veskaro::x11
