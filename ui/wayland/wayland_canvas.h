#pragma once

#include <cstdint>

#include "ui/canvas_port.h"
#include "ui/drawn/painter.h"
#include "ui/scale.h"
#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_pen.h"
#include "ui/wayland/wayland_toplevel.h"
#include "ui/window_description.h"

namespace veskaro::wayland {

// 画板1: its part of the window's picture, at device resolution, which
// holds the drawing (white once cleared, what the picture held before
// until then); lines and clearing go there, clipped to it, and the window
// shows them with its next frame.
class Canvas final : public CanvasPort {
 public:
  Canvas(Toplevel& window, const Scale& scale, const Rect& logical,
         const CanvasSettings& settings);

  void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                std::int32_t y2) override;
  void Clear() override;

 private:
  static std::uint32_t PixelOf(drawn::Rgb colour);
  // Marks a box of the canvas's own device pixels as changed.
  void Changed(int left, int top, int right, int bottom);

  Toplevel& window_;
  const Scale scale_;
  const Rect place_;  // device pixels of the window
  const CanvasSettings settings_;
  Owned<cairo_surface_t> picture_;
  Owned<cairo_t> pen_;
  PenStamps stamps_;
  const std::uint32_t pixel_;  // the pen's colour, as the scene holds it
  // The window's picture it was made for, as picture_ is a view of it.
  cairo_surface_t* const scene_;
  const int stride_;  // of the scene's rows, bytes
};

}  // namespace veskaro::wayland
