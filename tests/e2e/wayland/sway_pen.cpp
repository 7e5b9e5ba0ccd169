/*
 * Turns canvas points into layout pixels by adding layout::kCanvas's corner, then drives the
 * session's virtual pointer there; Black() reads one pixel through grim.
 */
#include "tests/e2e/wayland/sway_pen.h"

#include "tests/support/layout.h"

namespace veskaro::e2e {

void SwayPen::MoveTo(Point canvas) {
  at_ = {layout::kCanvas.x + canvas.x, layout::kCanvas.y + canvas.y};
  sway_.pointer().MoveTo(at_.x, at_.y);
}

void SwayPen::Press() {
  // Back to at_ first, since a Black() capture parks the pointer at the layout's far corner.
  sway_.pointer().MoveTo(at_.x, at_.y);
  sway_.pointer().Press();
}

void SwayPen::Release() {
  sway_.pointer().MoveTo(at_.x, at_.y);
  sway_.pointer().Release();
}

bool SwayPen::Black(Point canvas) {
  // A 1x1 area at the layout pixel, e.g. canvas (5, 7) with the canvas at (100, 50) reads (105,
  // 57).
  const Rect pixel{layout::kCanvas.x + canvas.x, layout::kCanvas.y + canvas.y, 1, 1};
  return sway_.Capture(pixel).At({0, 0}) == kBlack;
}

}  // namespace veskaro::e2e
