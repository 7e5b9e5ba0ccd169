/*
 * Draws one push button and runs its press logic. Four flags (mouse held, Space held, pointer
 * inside, focused) change only through the On… and ShowFocus calls. Each call returns a
 * ButtonChange saying whether to repaint and whether a click happened, and Form acts on it. The
 * static asserts check at compile time that every declared button fits what Paint can draw.
 */
#include "ui/drawn/push_button.h"

#include "ui/drawn/shades.h"
#include "ui/window_description.h"

namespace veskaro::drawn {

namespace {

// Sets `field`; a change asks for a repaint.
ButtonChange Set(bool& field, bool value) noexcept {
  const bool changed = field != value;
  field = value;
  // The designated initializer leaves clicked false.
  return {.repaint = changed};
}

ButtonChange operator|(ButtonChange a, ButtonChange b) noexcept {
  return {a.repaint || b.repaint, a.clicked || b.clicked};
}

// Whether every declared button has the property.
constexpr bool EveryButton(bool (*holds)(const ButtonSettings&)) {
  // An empty button list passes.
  for (const ButtonSettings& b : kWindowDescription.buttons) {
    if (!holds(b)) return false;
  }
  return true;
}
// A caption without a space has nowhere to wrap, so one line is all it needs.
constexpr bool OneLine(const ButtonSettings& b) {
  const std::string_view caption = kWindowDescription.Control(b.id).caption;
  // A multiline button still passes when its caption has nowhere to break: "OK" passes, "Save all"
  // fails.
  return !b.multiline || caption.find_first_of(" \n") == std::string_view::npos;
}

}  // namespace

static_assert(
    EveryButton([](const ButtonSettings& b) {
      return b.centredHorizontally && b.centredVertically;
    }),
    "captions are drawn centred both ways; other alignments would need placing");
static_assert(
    EveryButton(OneLine),
    "captions are drawn on one line; wrapping would need breaking them at spaces");

void PushButton::Paint(Painter& painter) const {
  const bool sunken = Sunken();
  painter.FillRect(shade::kFace, {0, 0, width_, height_});
  // A default button wears a dark outline with its bevel inside.
  if (isDefault_) {
    // The outline takes the outermost pixel ring, so DrawFrame is inset by 1 inside it.
    const int r = width_ - 1, b = height_ - 1;
    painter.Line(shade::kDarkShadow, 0, 0, 0, r, 0);
    painter.Line(shade::kDarkShadow, 0, r, 0, r, b);
    painter.Line(shade::kDarkShadow, 0, r, b, 0, b);
    painter.Line(shade::kDarkShadow, 0, 0, b, 0, 0);
  }
  DrawFrame(painter, sunken, isDefault_ ? 1 : 0);
  // A held button's caption moves down and right by one pixel, as pressed.
  const int shift = sunken ? 1 : 0;
  const FontMetrics font = painter.Metrics();
  const int x = shift + (width_ - painter.TextWidth(caption_)) / 2;
  // Centres the text's ascent plus descent: with height 23, ascent 11 and descent 3, the baseline
  // is (23 - 14) / 2 + 11 = 15.
  const int baseline = shift + (height_ - font.ascent - font.descent) / 2 + font.ascent;
  painter.Text(x, baseline, caption_);
  constexpr int kMarkInset = 3;
  if (focused_) {
    painter.DottedRect(shade::kText, {kMarkInset, kMarkInset, width_ - 2 * kMarkInset,
                                      height_ - 2 * kMarkInset});
  }
}

void PushButton::DrawFrame(Painter& painter, bool sunken, int inset) const {
  const int l = inset, t = inset, r = width_ - 1 - inset, b = height_ - 1 - inset;
  const Rgb outerLit = sunken ? shade::kDarkShadow : shade::kHighlight;
  const Rgb outerDark = sunken ? shade::kHighlight : shade::kDarkShadow;
  const Rgb innerLit = sunken ? shade::kShadow : shade::kLight;
  const Rgb innerDark = sunken ? shade::kLight : shade::kShadow;
  // Top and left stop one pixel short, so the bottom and right lines own the corners.
  painter.Line(outerLit, 0, l, t, r - 1, t);
  painter.Line(outerLit, 0, l, t, l, b - 1);
  painter.Line(outerDark, 0, l, b, r, b);
  painter.Line(outerDark, 0, r, t, r, b);
  painter.Line(innerLit, 0, l + 1, t + 1, r - 2, t + 1);
  painter.Line(innerLit, 0, l + 1, t + 1, l + 1, b - 2);
  painter.Line(innerDark, 0, l + 1, b - 1, r - 1, b - 1);
  painter.Line(innerDark, 0, r - 1, t + 1, r - 1, b - 1);
}

ButtonChange PushButton::ShowFocus(bool focused) noexcept {
  ButtonChange change;
  // Losing the focus drops a held Space and mouse press, so a later release clicks nothing.
  if (!focused) {
    mouseHeld_ = false;
    change = Set(spaceHeld_, false);
  }
  return change | Set(focused_, focused);
}

ButtonChange PushButton::OnPress(int x, int y) noexcept {
  pointerInside_ = Inside(x, y);
  return Set(mouseHeld_, true);
}

ButtonChange PushButton::OnRelease(int x, int y) noexcept {
  // Ignored when no press was recorded, as after losing the focus.
  if (!mouseHeld_) return {};
  const bool clicked = Inside(x, y);
  return Set(mouseHeld_, false) | ButtonChange{.clicked = clicked};
}

ButtonChange PushButton::OnPointerCrossing(bool entered) noexcept {
  const bool wasSunken = Sunken();
  pointerInside_ = entered;
  // Repaints only when the sunken look changes.
  return {.repaint = Sunken() != wasSunken};
}

ButtonChange PushButton::OnSpaceDown() noexcept { return Set(spaceHeld_, true); }

ButtonChange PushButton::OnSpaceUp() noexcept {
  // Clicks only when the Space press was seen.
  if (!spaceHeld_) return {};
  return Set(spaceHeld_, false) | ButtonChange{.clicked = true};
}

}  // namespace veskaro::drawn
