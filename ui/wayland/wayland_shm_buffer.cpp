/*
 * Makes a wl_buffer over a shared-memory file of ARGB pixels and passes the compositor's release
 * of that buffer on to a callback. Create makes the pixels first, then a short-lived pool over
 * their file, then the buffer at offset 0 of that pool. The ShmBuffer itself is the listener's
 * data.
 */
#include "ui/wayland/wayland_shm_buffer.h"

#include <utility>

namespace veskaro::wayland {

const wl_buffer_listener ShmBuffer::kListener = {
    .release =
        [](void* data, wl_buffer*) {
          auto* self = static_cast<ShmBuffer*>(data);
          // A release that arrives before any callback is set does nothing.
          if (self->released_) self->released_();
        },
};

std::unique_ptr<ShmBuffer> ShmBuffer::Create(wl_shm* shm, int width, int height) {
  std::unique_ptr<Pixels> pixels = Pixels::Create("veskaro-buffer", width, height);
  if (!pixels) return nullptr;
  std::unique_ptr<ShmBuffer> b(new ShmBuffer);
  // The pool is needed only to make the buffer, which keeps the memory.
  const Owned<wl_shm_pool> pool(
      wl_shm_create_pool(shm, pixels->file(), static_cast<int>(pixels->size())));
  b->buffer_.reset(wl_shm_pool_create_buffer(pool.get(), 0, width, height,
                                             pixels->stride(), WL_SHM_FORMAT_ARGB8888));
  // The listener gets the raw ShmBuffer pointer, which stays the same after the unique_ptr is
  // returned.
  wl_buffer_add_listener(b->buffer_.get(), &kListener, b.get());
  b->pixels_ = std::move(pixels);
  return b;
}

}  // namespace veskaro::wayland
