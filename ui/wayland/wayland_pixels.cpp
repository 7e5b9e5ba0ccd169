/*
 * Backs a cairo ARGB32 image surface with an anonymous memory file mapped shared, so the
 * compositor can be handed the same pixels by its descriptor. Discard frees the pages but keeps
 * the mapping.
 */
#include "ui/wayland/wayland_pixels.h"

#include <sys/mman.h>
#include <unistd.h>

#include <utility>

namespace veskaro::wayland {

std::unique_ptr<Pixels> Pixels::Create(const char* name, int width, int height) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  const std::size_t size =
      static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  FileOwner file(memfd_create(name, MFD_CLOEXEC));
  // On any failure the result is null; the file and mapping already held go with their owners.
  if (!file || ftruncate(file.get(), static_cast<off_t>(size)) != 0) return nullptr;
  void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file.get(), 0);
  if (data == MAP_FAILED) return nullptr;
  std::unique_ptr<Pixels> p(new Pixels);
  p->file_ = std::move(file);
  p->mapping_ = MappingOwner(data, size);
  p->stride_ = stride;
  p->surface_.reset(cairo_image_surface_create_for_data(
      static_cast<unsigned char*>(data), CAIRO_FORMAT_ARGB32, width, height, stride));
  if (cairo_surface_status(p->surface_.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return p;
}

bool Pixels::Discard() noexcept {
  // MADV_REMOVE frees the file's pages under the mapping; they read back as zeros, which in
  // premultiplied ARGB is clear.
  return madvise(mapping_.data(), mapping_.size(), MADV_REMOVE) == 0;
}

}  // namespace veskaro::wayland
