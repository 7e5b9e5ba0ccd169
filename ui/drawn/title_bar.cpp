#include "ui/drawn/title_bar.h"

#include <algorithm>

namespace veskaro::drawn {

namespace {

// Sober greys: the bar a shade darker while the window is active, the close
// box darker again under the pointer and while pressed.
constexpr Rgb kActiveBar = 0xDADADA, kInactiveBar = 0xEBEBEB;
constexpr Rgb kEdge = 0xB0B0B0;  // the line between bar and content
constexpr Rgb kHoverBox = 0xC4C4C4, kPressedBox = 0xA6A6A6;
constexpr Rgb kActiveCross = 0x303030, kInactiveCross = 0x808080;

BarChange Set(bool& field, bool value) noexcept {
  const bool changed = field != value;
  field = value;
  return {.repaint = changed};
}

bool Inside(const Rect& r, int x, int y) noexcept {
  return x >= r.left && y >= r.top && x < r.right() && y < r.bottom();
}

}  // namespace

TitleBar::Part TitleBar::PartAt(int x, int y) const noexcept {
  if (!Inside({0, 0, width_, height_}, x, y)) return Part::Outside;
  return Inside(CloseBox(), x, y) ? Part::Close : Part::Caption;
}

void TitleBar::Paint(Painter& painter) const {
  painter.FillRect(active_ ? kActiveBar : kInactiveBar, {0, 0, width_, height_});
  painter.Line(kEdge, 0, 0, height_ - 1, width_ - 1, height_ - 1);
  // Centred over the whole bar while it clears the close box, else from the
  // left, where it may run under the box.
  const int close = CloseBox().width;
  const int text = painter.TextWidth(title_);
  const int x = text <= width_ - 2 * close ? (width_ - text) / 2 : height_ / 3;
  const FontMetrics font = painter.Metrics();
  const int baseline = (height_ - font.ascent - font.descent) / 2 + font.ascent;
  painter.Text(x, baseline, title_);
  PaintClose(painter);
}

void TitleBar::PaintClose(Painter& painter) const {
  const Rect box = CloseBox();
  const bool pressed = closeHeld_ && hover_;
  const Rgb back = pressed   ? kPressedBox
                   : hover_  ? kHoverBox
                   : active_ ? kActiveBar
                             : kInactiveBar;
  painter.FillRect(back, {box.left, box.top, box.width, box.height - 1});
  // An × of half the box, its strokes growing with the scale.
  const int arm = box.height / 4, stroke = std::max(1, box.height / 12);
  const int cx = box.left + box.width / 2, cy = box.height / 2;
  const Rgb cross = active_ ? kActiveCross : kInactiveCross;
  painter.Line(cross, stroke, cx - arm, cy - arm, cx + arm, cy + arm);
  painter.Line(cross, stroke, cx - arm, cy + arm, cx + arm, cy - arm);
}

BarChange TitleBar::SetActive(bool active) noexcept { return Set(active_, active); }

BarChange TitleBar::OnPointerAt(int x, int y) noexcept {
  return Set(hover_, PartAt(x, y) == Part::Close);
}

BarChange TitleBar::OnPointerLeft() noexcept { return Set(hover_, false); }

BarChange TitleBar::OnPress(int x, int y) noexcept {
  switch (PartAt(x, y)) {
    case Part::Caption:
      return {.move = true};
    case Part::Close:
      hover_ = true;
      return Set(closeHeld_, true);
    case Part::Outside:
      break;
  }
  return {};
}

BarChange TitleBar::OnRelease(int x, int y) noexcept {
  if (!closeHeld_) return {};
  closeHeld_ = false;
  return {.repaint = true, .close = PartAt(x, y) == Part::Close};
}

}  // namespace veskaro::drawn
