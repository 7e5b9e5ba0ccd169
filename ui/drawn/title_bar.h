#pragma once

#include <string_view>

#include "ui/drawn/painter.h"

namespace veskaro::drawn {

// What an input did to the bar: paint it again, close the window, or let
// the compositor move it (from the press that did it).
struct BarChange {
  bool repaint = false;
  bool close = false;
  bool move = false;
};

// The bar a window draws above its content where the compositor draws no
// frame: its title and a close box at the right end, nothing else, since
// the window keeps its size. Sizes and points are device pixels of the
// bar's own surface.
class TitleBar {
 public:
  enum class Part { Outside, Caption, Close };
  // The bar's height at the base scale, in logical pixels.
  static constexpr int kHeight = 24;

  TitleBar(int width, int height, std::string_view title) noexcept
      : width_(width), height_(height), title_(title) {}

  // A square at the right end, as high as the bar.
  Rect CloseBox() const noexcept { return {width_ - height_, 0, height_, height_}; }
  Part PartAt(int x, int y) const noexcept;
  void Paint(Painter& painter) const;

  // The window has the keyboard (the bar is darker) or not.
  BarChange SetActive(bool active) noexcept;
  // The pointer at (x, y), or gone: the close box lights up under it.
  BarChange OnPointerAt(int x, int y) noexcept;
  BarChange OnPointerLeft() noexcept;
  // The left button; other buttons do nothing.
  BarChange OnPress(int x, int y) noexcept;
  BarChange OnRelease(int x, int y) noexcept;

 private:
  void PaintClose(Painter& painter) const;

  int width_, height_;
  std::string_view title_;
  bool active_ = false;
  bool hover_ = false;      // the pointer over the close box
  bool closeHeld_ = false;  // pressed on the close box, not yet released
};

}  // namespace veskaro::drawn
