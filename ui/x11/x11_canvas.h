#pragma once

#include <cstdint>

#include "ui/canvas_port.h"
#include "ui/scale.h"
#include "ui/show_pace.h"
#include "ui/window_description.h"
#include "ui/x11/x11_connection.h"
#include "ui/x11/x11_handles.h"
#include "ui/x11/x11_palette.h"
#include "ui/x11/x11_xlib.h"

namespace veskaro::x11 {

// 画板1: a child window that keeps its whole picture in a pixmap. Lines go
// into the pixmap and reach the window with Show, which the event loop calls
// before it reads more events or sleeps, and again when its pace allows;
// exposures are copied back from the pixmap. It takes logical pixels and draws at the
// desktop's scale: place, picture, pen and line ends in device pixels.
class Canvas final : public CanvasPort {
 public:
  Canvas(const Connection& connection, Palette& palette, Window parent,
         const Scale& scale, const Rect& place, const CanvasSettings& settings);

  Window window() const noexcept { return window_.get(); }

  void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                std::int32_t y2) override;
  // Copies onto the window the box of every line drawn and not yet shown,
  // if the pace allows it at `now` (a MonotonicNow).
  void Show(std::int64_t now);
  // The same whatever the pace: for what must be on screen at once.
  void ShowNow();
  // Nanoseconds from `now` until Show would copy what waits; -1 when
  // nothing waits.
  std::int64_t ShowDueIn(std::int64_t now) const;
  void Clear() override;
  void Repaint(const XExposeEvent& exposed);

 private:
  void MakeGcs(Palette& palette, const CanvasSettings& settings);

  Display* display_;
  Scale scale_;
  int width_, height_;
  int penReach_ = 0;  // how far the pen paints beyond a line's ends, in device pixels
  // Drawn in the pixmap, not yet on the window; empty when right <= left.
  int unshownLeft_ = 0, unshownTop_ = 0, unshownRight_ = 0, unshownBottom_ = 0;
  ShowPace pace_;
  WindowOwner window_;
  PixmapOwner picture_;
  GcOwner pen_, eraser_, copier_;
};

}  // namespace veskaro::x11
