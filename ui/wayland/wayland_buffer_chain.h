#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "ui/wayland/wayland_buffer_slots.h"
#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_shm_buffer.h"
#include "ui/window_description.h"

namespace veskaro::wayland {

// A surface's buffers in shared memory, each brought up to date by what it
// lacks just before it goes, never while the compositor holds it
// (BufferSlots decides which and what).
class BufferChain {
 public:
  // What brings a buffer up to date: its pixels and the box of them it
  // lacks.
  using Fill = std::function<void(cairo_surface_t* pixels, const Rect& stale)>;

  explicit BufferChain(wl_shm* shm) noexcept : shm_(shm) {}
  BufferChain(const BufferChain&) = delete;
  BufferChain& operator=(const BufferChain&) = delete;

  // Buffers of `size` device pixels instead of the old ones; false, and the
  // old kept, when they cannot be had. Each is painted whole when first
  // sent: the second costs nothing until needed.
  bool Renew(const Rect& size);
  // `box` of the picture changed, in device pixels.
  void Changed(const Rect& box) noexcept { slots_.Changed(box); }
  bool pending() const noexcept { return slots_.pending(); }
  // Attaches a free buffer to `surface`, brought up to date by `fill`, with
  // all that changed since the last as its damage, at `now` (monotonic ns);
  // the caller commits. False when nothing is to be sent, or each buffer is
  // held: the release of one wakes the loop.
  bool Attach(wl_surface* surface, std::int64_t now, const Fill& fill);
  // The pixels sent last; null before any went.
  cairo_surface_t* last() const noexcept;
  // Whether the pixels sent last hold the whole picture.
  bool whole() const noexcept { return slots_.Whole(); }
  // When memory is due to go (BufferSlots::IdleDueIn).
  std::int64_t IdleDueIn(std::int64_t now, bool more) const noexcept {
    return slots_.IdleDueIn(now, more);
  }
  // Gives back the memory of the buffers not on screen; then not again
  // until the next one goes.
  void GiveBack() noexcept;

 private:
  wl_shm* shm_;
  std::array<std::unique_ptr<ShmBuffer>, BufferSlots::kCount> buffers_;
  BufferSlots slots_;
};

}  // namespace veskaro::wayland
