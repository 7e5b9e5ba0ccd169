#pragma once

#include <string_view>

#include "ui/wayland/wayland_painter.h"
#include "ui/window_description.h"

namespace veskaro::wayland {

// A push button drawn into the window's picture: pressed by the left button
// or by Space while focused, clicked on release over it. `area` is its
// place in logical pixels, for the pointer; `place` in device pixels, for
// the picture.
class PushButton {
 public:
  PushButton(ControlId id, Rect area, Rect place, std::string_view caption) noexcept
      : id_(id), area_(area), place_(place), caption_(caption) {}

  ControlId id() const noexcept { return id_; }
  const Rect& place() const noexcept { return place_; }
  bool Contains(int x, int y) const noexcept;
  bool mouseHeld() const noexcept { return mouseHeld_; }

  // Each returns whether the look changed.
  bool OnPress(bool inside) noexcept;
  // Whether the release clicked it.
  bool OnRelease(bool inside) noexcept;
  bool OnPointerInside(bool inside) noexcept;
  bool OnSpaceDown() noexcept;
  bool OnSpaceUp() noexcept;
  bool ShowFocus(bool focused) noexcept;

  void Paint(Painter& painter) const;

 private:
  bool Sunken() const noexcept { return (mouseHeld_ && pointerInside_) || spaceHeld_; }
  void PaintFrame(Painter& painter, bool sunken) const;

  ControlId id_;
  Rect area_, place_;
  std::string_view caption_;
  bool mouseHeld_ = false, pointerInside_ = false, spaceHeld_ = false, focused_ = false;
};

}  // namespace veskaro::wayland
