#pragma once

#include <memory>

#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_pixels.h"

namespace veskaro::wayland {

// One picture in shared memory that the compositor can show: ARGB pixels,
// drawn through cairo, and whether the compositor holds it now.
class ShmBuffer {
 public:
  // Null when the memory cannot be had.
  static std::unique_ptr<ShmBuffer> Create(wl_shm* shm, int width, int height);

  wl_buffer* buffer() const noexcept { return buffer_.get(); }
  cairo_surface_t* surface() const noexcept { return pixels_->surface(); }
  // Held from the commit that shows it until the compositor releases it:
  // drawing into it then could show half a frame.
  bool held() const noexcept { return held_; }
  void MarkHeld() noexcept { held_ = true; }
  // Gives the pixels' memory back, unless the compositor holds the buffer;
  // they read as clear until drawn again. Whether it did.
  bool Discard() noexcept;

 private:
  ShmBuffer() = default;
  static const wl_buffer_listener kListener;

  std::unique_ptr<Pixels> pixels_;
  Owned<wl_buffer> buffer_;
  bool held_ = false;
};

}  // namespace veskaro::wayland
