#include "ui/wayland/wayland_shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

namespace veskaro::wayland {

const wl_buffer_listener ShmBuffer::kListener = {
    .release = [](void* data,
                  wl_buffer*) { static_cast<ShmBuffer*>(data)->held_ = false; },
};

bool ShmBuffer::Discard() noexcept {
  if (held_) return false;
  return madvise(pixels_.data(), pixels_.size(), MADV_REMOVE) == 0;
}

std::unique_ptr<ShmBuffer> ShmBuffer::Create(wl_shm* shm, int width, int height) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  const std::size_t size =
      static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  const FileOwner file(memfd_create("veskaro-buffer", MFD_CLOEXEC));
  if (!file || ftruncate(file.get(), static_cast<off_t>(size)) != 0) return nullptr;
  void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file.get(), 0);
  if (data == MAP_FAILED) return nullptr;
  std::unique_ptr<ShmBuffer> b(new ShmBuffer);
  b->pixels_ = MappingOwner(data, size);
  // The pool is needed only to make the buffer, which keeps the memory.
  const Owned<wl_shm_pool> pool(
      wl_shm_create_pool(shm, file.get(), static_cast<int>(size)));
  b->buffer_.reset(wl_shm_pool_create_buffer(pool.get(), 0, width, height, stride,
                                             WL_SHM_FORMAT_ARGB8888));
  wl_buffer_add_listener(b->buffer_.get(), &kListener, b.get());
  b->surface_.reset(
      cairo_image_surface_create_for_data(static_cast<unsigned char*>(b->pixels_.data()),
                                          CAIRO_FORMAT_ARGB32, width, height, stride));
  return b;
}

}  // namespace veskaro::wayland
