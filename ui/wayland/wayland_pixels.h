#pragma once

#include <memory>

#include "ui/wayland/wayland_handles.h"

namespace veskaro::wayland {

// ARGB pixels in a shared memory file of their own, drawn through cairo:
// what a buffer shows the compositor, and the scene it is copied from.
class Pixels {
 public:
  // Null when the memory cannot be had; `name` is the file's, as the
  // process's mappings list it.
  static std::unique_ptr<Pixels> Create(const char* name, int width, int height);

  cairo_surface_t* surface() const noexcept { return surface_.get(); }
  int file() const noexcept { return file_.get(); }
  int stride() const noexcept { return stride_; }
  std::size_t size() const noexcept { return mapping_.size(); }
  // Gives the memory back; the pixels read as clear until drawn again.
  // Whether it did.
  bool Discard() noexcept;

 private:
  Pixels() = default;

  FileOwner file_;
  MappingOwner mapping_;
  Owned<cairo_surface_t> surface_;
  int stride_ = 0;
};

}  // namespace veskaro::wayland
