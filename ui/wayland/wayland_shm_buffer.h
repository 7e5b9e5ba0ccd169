#pragma once

#include <functional>
#include <memory>

#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_pixels.h"

namespace veskaro::wayland {

// One picture in shared memory that the compositor can show: ARGB pixels,
// drawn through cairo.
class ShmBuffer {
 public:
  // Null when the memory cannot be had.
  static std::unique_ptr<ShmBuffer> Create(wl_shm* shm, int width, int height);

  wl_buffer* buffer() const noexcept { return buffer_.get(); }
  cairo_surface_t* surface() const noexcept { return pixels_->surface(); }
  // Told when the compositor lets the buffer go, which it holds from the
  // commit that shows it.
  void OnRelease(std::function<void()> released) { released_ = std::move(released); }
  // Gives the pixels' memory back; they read as clear until drawn again.
  // Whether it did.
  bool Discard() noexcept { return pixels_->Discard(); }

 private:
  ShmBuffer() = default;
  static const wl_buffer_listener kListener;

  std::unique_ptr<Pixels> pixels_;
  Owned<wl_buffer> buffer_;
  std::function<void()> released_;
};

}  // namespace veskaro::wayland
