#pragma once

#include <optional>

#include "screen.h"
#include "tests/support/layout.h"

namespace veskaro::bench {

// Where the program's parts are on the screen, found from its canvas: the
// declared layout puts the client area's corner 24 pixels above and left of
// the canvas, and the buttons on one row below it; all of it scaled by
// dpi / 96 on a scaled desktop (canvas points stay logical).
struct Layout {
  Point canvas;  // top-left pixel of the canvas, in root coordinates
  int dpi = 96;

  static constexpr int kCanvasWidth = e2e::layout::kCanvas.width;
  static constexpr int kCanvasHeight = e2e::layout::kCanvas.height;

  // round(logical × dpi / 96)
  int Scaled(int logical) const { return (2 * logical * dpi + 96) / 192; }
  Rect canvasRect() const {
    return {canvas.x, canvas.y, Scaled(kCanvasWidth), Scaled(kCanvasHeight)};
  }
  Point client() const {
    return {canvas.x - Scaled(e2e::layout::kCanvas.x),
            canvas.y - Scaled(e2e::layout::kCanvas.y)};
  }
  Point OnCanvas(int x, int y) const {
    return {canvas.x + Scaled(x), canvas.y + Scaled(y)};
  }
  Rect clearButton() const { return InClient(e2e::layout::kClear); }
  Rect playButton() const { return InClient(e2e::layout::kPlay); }

 private:
  Rect InClient(const e2e::Rect& r) const {
    return {client().x + Scaled(r.x), client().y + Scaled(r.y), Scaled(r.width),
            Scaled(r.height)};
  }
};

Point Centre(const Rect& r);
// The part of a button inside its frame and focus mark, where only the
// caption is drawn.
Rect CaptionArea(const Rect& button);

// The canvas as the screen shows it now: a white 448 x 336 rectangle, scaled,
// with no white beside it.
std::optional<Layout> FindCanvas(const Screen& screen, int dpi = 96);
// Looks until `deadlineMs`; exits the bench if no canvas appears.
Layout WaitForCanvas(const Screen& screen, double deadlineMs, int dpi = 96);
// Waits until the last run's window has left the screen, so that the next
// run's canvas is not mistaken for it.
void WaitForNoCanvas(const Screen& screen);

}  // namespace veskaro::bench
