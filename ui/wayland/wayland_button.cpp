/*
 * Keeps a push button's pressed state, fed by the pointer and by Space, and paints it raised or
 * sunken. The look-changing handlers compare Sunken before and after, so the caller knows when to
 * repaint. The release handlers report a click instead, and clear the held flag they check.
 */
#include "ui/wayland/wayland_button.h"

#include <cstdint>

namespace veskaro::wayland {

namespace {

// The shades of the classic raised 3D look, as the X11 buttons wear it.
constexpr std::uint32_t kFace = 0xF0F0F0, kHighlight = 0xFFFFFF, kLight = 0xE3E3E3,
                        kShadow = 0xA0A0A0, kDarkShadow = 0x696969, kText = 0x000000;

}  // namespace

bool PushButton::Contains(int x, int y) const noexcept {
  return x >= area_.left && y >= area_.top && x < area_.right() && y < area_.bottom();
}

bool PushButton::OnPress(bool inside) noexcept {
  // A press outside still marks the mouse held, so the button sinks if the pointer later comes
  // back inside.
  const bool was = Sunken();
  mouseHeld_ = true;
  pointerInside_ = inside;
  return Sunken() != was;
}

bool PushButton::OnRelease(bool inside) noexcept {
  // A release with no press before it clicks nothing.
  if (!mouseHeld_) return false;
  mouseHeld_ = false;
  return inside;
}

bool PushButton::OnPointerInside(bool inside) noexcept {
  const bool was = Sunken();
  pointerInside_ = inside;
  return Sunken() != was;
}

bool PushButton::OnSpaceDown() noexcept {
  const bool was = Sunken();
  spaceHeld_ = true;
  return Sunken() != was;
}

bool PushButton::OnSpaceUp() noexcept {
  // True only after a Space down, so a stray Space up clicks nothing.
  if (!spaceHeld_) return false;
  spaceHeld_ = false;
  return true;
}

bool PushButton::ShowFocus(bool focused) noexcept {
  const bool changed = focused != focused_;
  focused_ = focused;
  return changed;
}

void PushButton::Paint(Painter& painter) const {
  const bool sunken = Sunken();
  painter.FillRect(place_, kFace);
  PaintFrame(painter, sunken);
  // A held button's caption moves down and right by one pixel, as pressed.
  const int shift = sunken ? 1 : 0;
  // The caption's box keeps its width and height, so centring changes only by the one-pixel shift.
  painter.CentredText(
      {place_.left + shift, place_.top + shift, place_.width, place_.height}, caption_,
      kText);
  if (focused_) {
    // The dotted focus box is inset by 4 on each side: a 75x23 button gets a 67x15 box.
    painter.DottedRect(
        {place_.left + 4, place_.top + 4, place_.width - 8, place_.height - 8}, kText);
  }
}

void PushButton::PaintFrame(Painter& painter, bool sunken) const {
  // `r` and `b` are the last column and row inside the place, one less than right() and bottom().
  const int l = place_.left, t = place_.top, r = place_.right() - 1,
            b = place_.bottom() - 1;
  // When sunken, the lit and dark shades swap, so the frame reads as pressed in rather than
  // raised.
  const std::uint32_t outerLit = sunken ? kDarkShadow : kHighlight;
  const std::uint32_t outerDark = sunken ? kHighlight : kDarkShadow;
  const std::uint32_t innerLit = sunken ? kShadow : kLight;
  const std::uint32_t innerDark = sunken ? kLight : kShadow;
  // The lit edges stop one pixel short of the far corners, which the dark edges then cover; the
  // inner ring repeats this one pixel further in.
  painter.Line(l, t, r - 1, t, outerLit);
  painter.Line(l, t, l, b - 1, outerLit);
  painter.Line(l, b, r, b, outerDark);
  painter.Line(r, t, r, b, outerDark);
  painter.Line(l + 1, t + 1, r - 2, t + 1, innerLit);
  painter.Line(l + 1, t + 1, l + 1, b - 2, innerLit);
  painter.Line(l + 1, b - 1, r - 1, b - 1, innerDark);
  painter.Line(r - 1, t + 1, r - 1, b - 1, innerDark);
}

}  // namespace veskaro::wayland
