#pragma once

#include <string_view>

#include "ui/drawn/painter.h"

namespace veskaro::drawn {

// What an input did to a button: whether to paint it again, and whether it
// was clicked.
struct ButtonChange {
  bool repaint = false;
  bool clicked = false;
};

// A push button drawn by its backend: raised, sunken while held, with a
// focus mark, and outlined when it is the default button. A click is a left
// press and release over it, or Space pressed and released while it has the
// focus. Sizes and points are device pixels of the button's own surface.
class PushButton {
 public:
  PushButton(int width, int height, std::string_view caption, bool isDefault) noexcept
      : width_(width), height_(height), caption_(caption), isDefault_(isDefault) {}

  void Paint(Painter& painter) const;
  // A new size, as at another scale; what it holds stays.
  void Resize(int width, int height) noexcept {
    width_ = width;
    height_ = height;
  }
  // Drawn sunken, and with the focus mark.
  bool sunken() const noexcept { return Sunken(); }
  bool focusMarked() const noexcept { return focused_; }

  // Losing the focus drops a hold, which can then no longer become a click.
  ButtonChange ShowFocus(bool focused) noexcept;
  // The left button's press and release at (x, y); other buttons do nothing.
  ButtonChange OnPress(int x, int y) noexcept;
  ButtonChange OnRelease(int x, int y) noexcept;
  // The pointer entered or left while no grab moved it.
  ButtonChange OnPointerCrossing(bool entered) noexcept;
  ButtonChange OnSpaceDown() noexcept;
  ButtonChange OnSpaceUp() noexcept;

 private:
  bool Inside(int x, int y) const noexcept {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  bool Sunken() const noexcept { return (mouseHeld_ && pointerInside_) || spaceHeld_; }
  void DrawFrame(Painter& painter, bool sunken, int inset) const;

  int width_, height_;
  std::string_view caption_;
  bool isDefault_;
  bool focused_ = false;
  bool mouseHeld_ = false;
  bool pointerInside_ = false;
  bool spaceHeld_ = false;
};

}  // namespace veskaro::drawn
