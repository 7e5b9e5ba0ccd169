/*
 * Gives each owned kind of object its one way of being let go. Wayland proxies are destroyed, the
 * display is disconnected, and the seat's input devices are released where their version allows
 * it. Cairo, fontconfig and xkb objects go through their own destroy or unref calls. FileOwner and
 * MappingOwner close a descriptor or unmap a mapping once, and their move assignments swap, so the
 * moved-from owner frees what the target held.
 */
#include "ui/wayland/wayland_handles.h"

#include <sys/mman.h>
#include <unistd.h>

#include <utility>

namespace veskaro::wayland {

// Disconnecting also frees the display itself, so the proxies made through it are to be let go
// before it.
void Release(wl_display* p) noexcept { wl_display_disconnect(p); }
void Release(wl_event_queue* p) noexcept { wl_event_queue_destroy(p); }
void Release(wl_registry* p) noexcept { wl_registry_destroy(p); }
void Release(wl_compositor* p) noexcept { wl_compositor_destroy(p); }
void Release(wl_shm* p) noexcept { wl_shm_destroy(p); }
void Release(wl_shm_pool* p) noexcept { wl_shm_pool_destroy(p); }
void Release(wl_buffer* p) noexcept { wl_buffer_destroy(p); }
void Release(wl_surface* p) noexcept { wl_surface_destroy(p); }
void Release(wl_subcompositor* p) noexcept { wl_subcompositor_destroy(p); }
void Release(wl_subsurface* p) noexcept { wl_subsurface_destroy(p); }
void Release(wl_callback* p) noexcept { wl_callback_destroy(p); }
void Release(wl_seat* p) noexcept { wl_seat_destroy(p); }
void Release(wl_output* p) noexcept { wl_output_destroy(p); }
// The seat's devices are lent: given back with `release` where the seat
// has it, so that the compositor can let a device go.
void Release(wl_pointer* p) noexcept {
  // The release request exists only from this interface version on; below it there is no such
  // request, and destroy frees only the client's proxy.
  if (wl_pointer_get_version(p) >= WL_POINTER_RELEASE_SINCE_VERSION) {
    wl_pointer_release(p);
  } else {
    wl_pointer_destroy(p);
  }
}
void Release(wl_keyboard* p) noexcept {
  if (wl_keyboard_get_version(p) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
    wl_keyboard_release(p);
  } else {
    wl_keyboard_destroy(p);
  }
}
void Release(wl_touch* p) noexcept {
  if (wl_touch_get_version(p) >= WL_TOUCH_RELEASE_SINCE_VERSION) {
    wl_touch_release(p);
  } else {
    wl_touch_destroy(p);
  }
}
void Release(zwp_tablet_manager_v2* p) noexcept { zwp_tablet_manager_v2_destroy(p); }
void Release(zwp_tablet_seat_v2* p) noexcept { zwp_tablet_seat_v2_destroy(p); }
void Release(zwp_tablet_v2* p) noexcept { zwp_tablet_v2_destroy(p); }
void Release(zwp_tablet_tool_v2* p) noexcept { zwp_tablet_tool_v2_destroy(p); }
void Release(xdg_wm_base* p) noexcept { xdg_wm_base_destroy(p); }
void Release(xdg_surface* p) noexcept { xdg_surface_destroy(p); }
void Release(xdg_toplevel* p) noexcept { xdg_toplevel_destroy(p); }
void Release(wp_viewporter* p) noexcept { wp_viewporter_destroy(p); }
void Release(wp_viewport* p) noexcept { wp_viewport_destroy(p); }
void Release(wp_fractional_scale_manager_v1* p) noexcept {
  wp_fractional_scale_manager_v1_destroy(p);
}
void Release(wp_fractional_scale_v1* p) noexcept { wp_fractional_scale_v1_destroy(p); }
void Release(zxdg_decoration_manager_v1* p) noexcept {
  zxdg_decoration_manager_v1_destroy(p);
}
void Release(zxdg_toplevel_decoration_v1* p) noexcept {
  zxdg_toplevel_decoration_v1_destroy(p);
}
// Cairo objects are reference-counted: destroy drops this owner's reference, and the object goes
// only when no other reference remains.
void Release(cairo_surface_t* p) noexcept { cairo_surface_destroy(p); }
void Release(cairo_t* p) noexcept { cairo_destroy(p); }
void Release(cairo_font_face_t* p) noexcept { cairo_font_face_destroy(p); }
void Release(FcPattern* p) noexcept { FcPatternDestroy(p); }
void Release(FcCharSet* p) noexcept { FcCharSetDestroy(p); }
// Unref likewise drops one reference; a keymap or state still held elsewhere stays alive.
void Release(xkb_context* p) noexcept { xkb_context_unref(p); }
void Release(xkb_keymap* p) noexcept { xkb_keymap_unref(p); }
void Release(xkb_state* p) noexcept { xkb_state_unref(p); }

// Swapping instead of closing: the moved-from owner takes this one's old descriptor and closes it
// in its own destructor, so nothing leaks and nothing is closed twice.
FileOwner& FileOwner::operator=(FileOwner&& other) noexcept {
  std::swap(fd_, other.fd_);
  return *this;
}

// A negative value marks an empty owner, as after default construction or a move; descriptor 0 is
// valid and is closed.
FileOwner::~FileOwner() {
  if (fd_ >= 0) close(fd_);
}

// The source keeps its size, but with its data null its destructor unmaps nothing, so the stale
// size does no harm.
MappingOwner::MappingOwner(MappingOwner&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(other.size_) {}

// As with files, the old mapping passes to the source and is unmapped when the source goes.
MappingOwner& MappingOwner::operator=(MappingOwner&& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  return *this;
}

// munmap takes the mapped length, so size_ must be the length the mapping was made with.
MappingOwner::~MappingOwner() {
  if (data_ != nullptr) munmap(data_, size_);
}

}  // namespace veskaro::wayland
