#pragma once

#include <memory>

#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_pixels.h"
#include "ui/window_description.h"

namespace veskaro::wayland {

// A window's whole picture at device resolution, which the program draws
// into and its buffers are brought up to date from. Its memory may go
// while a buffer holds it whole; it is copied back from there before it is
// next read or drawn into.
class Scene {
 public:
  // Null when the memory cannot be had.
  static std::unique_ptr<Scene> Create(int width, int height);

  cairo_surface_t* surface() const noexcept { return pixels_->surface(); }
  int width() const noexcept;
  int height() const noexcept;
  // A picture of `width` × `height` holding this one stretched, nearest
  // pixels, so that the drawing stays unblended; null when it cannot be had.
  std::unique_ptr<Scene> Stretched(int width, int height) const;
  // Copies `box` of it into `target`; where the box reaches beyond it (a
  // larger buffer), the window's face.
  void CopyInto(cairo_surface_t* target, const Rect& box) const;
  // Gives its memory back while `keeper` holds the whole of it.
  void Discard(cairo_surface_t* keeper) noexcept;
  bool discarded() const noexcept { return keeper_ != nullptr; }
  // Whole again, if its memory went.
  void Restore();

 private:
  std::unique_ptr<Pixels> pixels_;
  cairo_surface_t* keeper_ = nullptr;  // while its memory is gone
};

}  // namespace veskaro::wayland
