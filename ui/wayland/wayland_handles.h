/*
 * Declares how each Wayland, cairo, fontconfig and xkb object is let go. It wraps them in Owned, a
 * unique_ptr whose deleter finds the matching Release overload by the pointer's type. FileOwner
 * and MappingOwner do the same for a file descriptor and a shared mapping: each is move-only and
 * frees its resource once, on destruction.
 */
#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>

#include "fractional-scale-v1-client-protocol.h"
#include "tablet-unstable-v2-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace veskaro::wayland {

// How each kind of object is let go; one overload per kind.
void Release(wl_display* p) noexcept;
void Release(wl_event_queue* p) noexcept;
void Release(wl_registry* p) noexcept;
void Release(wl_compositor* p) noexcept;
void Release(wl_shm* p) noexcept;
void Release(wl_shm_pool* p) noexcept;
void Release(wl_buffer* p) noexcept;
void Release(wl_surface* p) noexcept;
void Release(wl_subcompositor* p) noexcept;
void Release(wl_subsurface* p) noexcept;
void Release(wl_callback* p) noexcept;
void Release(wl_seat* p) noexcept;
void Release(wl_output* p) noexcept;
void Release(wl_pointer* p) noexcept;
void Release(wl_keyboard* p) noexcept;
void Release(wl_touch* p) noexcept;
void Release(zwp_tablet_manager_v2* p) noexcept;
void Release(zwp_tablet_seat_v2* p) noexcept;
void Release(zwp_tablet_v2* p) noexcept;
void Release(zwp_tablet_tool_v2* p) noexcept;
void Release(xdg_wm_base* p) noexcept;
void Release(xdg_surface* p) noexcept;
void Release(xdg_toplevel* p) noexcept;
void Release(wp_viewporter* p) noexcept;
void Release(wp_viewport* p) noexcept;
void Release(wp_fractional_scale_manager_v1* p) noexcept;
void Release(wp_fractional_scale_v1* p) noexcept;
void Release(zxdg_decoration_manager_v1* p) noexcept;
void Release(zxdg_toplevel_decoration_v1* p) noexcept;
void Release(cairo_surface_t* p) noexcept;
void Release(cairo_t* p) noexcept;
void Release(cairo_font_face_t* p) noexcept;
void Release(FcPattern* p) noexcept;
void Release(FcCharSet* p) noexcept;
void Release(xkb_context* p) noexcept;
void Release(xkb_keymap* p) noexcept;
void Release(xkb_state* p) noexcept;

// The call picks the Release overload for T, so an Owned<T> with no overload for T fails to
// compile where it is reset or destroyed. Null is filtered here, so no Release overload is ever
// called with null.
struct Releaser {
  template <typename T>
  void operator()(T* p) const noexcept {
    if (p != nullptr) Release(p);
  }
};

// The one owner of a Wayland proxy, or of a cairo, fontconfig or xkb object.
template <typename T>
using Owned = std::unique_ptr<T, Releaser>;

// The one owner of a file descriptor.
class FileOwner {
 public:
  FileOwner() = default;
  // Takes the descriptor as given; any negative value makes an empty owner.
  explicit FileOwner(int fd) noexcept : fd_(fd) {}
  // The source is set to -1, so only one owner ever closes the descriptor.
  FileOwner(FileOwner&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileOwner& operator=(FileOwner&& other) noexcept;
  ~FileOwner();

  int get() const noexcept { return fd_; }
  // Also true for 0, which is a valid descriptor.
  explicit operator bool() const noexcept { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The one owner of a shared mapping.
class MappingOwner {
 public:
  MappingOwner() = default;
  // A failed mmap returns MAP_FAILED, not null, and that would read as held, so an empty owner is
  // to be made with null.
  MappingOwner(void* data, std::size_t size) noexcept : data_(data), size_(size) {}
  MappingOwner(MappingOwner&& other) noexcept;
  MappingOwner& operator=(MappingOwner&& other) noexcept;
  ~MappingOwner();

  void* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }
  explicit operator bool() const noexcept { return data_ != nullptr; }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace veskaro::wayland
