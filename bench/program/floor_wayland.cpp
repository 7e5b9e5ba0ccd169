/*
 * Gives the Wayland floors a window. ShmBuffer is a wl_buffer over its own memfd memory, in
 * XRGB8888, and it starts white. FloorWindow binds the compositor, shm, xdg_wm_base and, if asked,
 * the seat in one registry roundtrip. It then makes a toplevel of fixed size and commits it with
 * no buffer. The first configure attaches the white buffer, which callers draw into beforehand
 * through first(); later configures are only acknowledged. Run dispatches events until the
 * connection fails.
 */
#include "floor_wayland.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace veskaro::bench {

ShmBuffer::ShmBuffer(wl_shm* shm, int width, int height)
    : width_(width), size_(width * height * 4) {
  fd_ = memfd_create("floor", MFD_CLOEXEC);
  if (fd_ < 0 || ftruncate(fd_, size_) != 0) throw std::runtime_error("no shared memory");
  void* data = mmap(nullptr, static_cast<std::size_t>(size_), PROT_READ | PROT_WRITE,
                    MAP_SHARED, fd_, 0);
  if (data == MAP_FAILED) throw std::runtime_error("cannot map shared memory");
  pixels_ = static_cast<std::uint32_t*>(data);
  // The pool goes at the end of the constructor, while the buffer made from it stays usable.
  Own<wl_shm_pool> pool(wl_shm_create_pool(shm, fd_, size_));
  // Offset 0 and a stride of width * 4, so the buffer covers the whole mapping.
  buffer_.reset(wl_shm_pool_create_buffer(pool.get(), 0, width, height, width * 4,
                                          WL_SHM_FORMAT_XRGB8888));
  Fill(0, 0, width, height, 0xFFFFFF);
}

ShmBuffer::~ShmBuffer() {
  // The wl_buffer goes before the memory behind it is unmapped and its descriptor closed.
  buffer_.reset();
  if (pixels_ != nullptr) munmap(pixels_, static_cast<std::size_t>(size_));
  if (fd_ >= 0) close(fd_);
}

void ShmBuffer::Fill(int x, int y, int width, int height, std::uint32_t rgb) {
  // There is no bounds check, so the box must lie inside the buffer. With width_ 10, Fill(2, 1, 3,
  // 2, c) writes pixels 12 to 14 and 22 to 24.
  for (int row = y; row < y + height; ++row) {
    std::fill_n(pixels_ + row * width_ + x, width, rgb);
  }
}

namespace {

const xdg_wm_base_listener kWmBase = {
    .ping = [](void*, xdg_wm_base* base, std::uint32_t serial) {
      // Answering each ping keeps the compositor from judging the client unresponsive.
      xdg_wm_base_pong(base, serial);
    }};

// Every entry needs a function, because libwayland calls each one. Configure sizes are ignored
// because the window's size is fixed.
const xdg_toplevel_listener kToplevel = {
    .configure = [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {},
    .close = [](void*, xdg_toplevel*) {},
    .configure_bounds = [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

template <typename T>
T* BindTo(wl_registry* registry, std::uint32_t name, const wl_interface& type,
          std::uint32_t version) {
  return static_cast<T*>(wl_registry_bind(registry, name, &type, version));
}

}  // namespace

// The versions the program binds, so that the compositor sends the same.
void FloorWindow::Bind(wl_registry* registry, std::uint32_t name, const char* interface) {
  // Matches the announced interface name against a protocol's own name string.
  const auto is = [interface](const wl_interface& type) {
    return std::strcmp(interface, type.name) == 0;
  };
  if (is(wl_compositor_interface)) {
    compositor_.reset(BindTo<wl_compositor>(registry, name, wl_compositor_interface, 4));
  } else if (is(wl_shm_interface)) {
    shm_.reset(BindTo<wl_shm>(registry, name, wl_shm_interface, 1));
  } else if (is(xdg_wm_base_interface)) {
    wmBase_.reset(BindTo<xdg_wm_base>(registry, name, xdg_wm_base_interface, 1));
  } else if (is(wl_seat_interface) && wantSeat_) {
    seat_.reset(BindTo<wl_seat>(registry, name, wl_seat_interface, 5));
  }
}

FloorWindow::FloorWindow(bool seat)
    : wantSeat_(seat), display_(wl_display_connect(nullptr)) {
  if (!display_) throw std::runtime_error("no Wayland compositor");
  // The listener is static so that it outlives the registry that keeps its address.
  static const wl_registry_listener kRegistry = {
      .global =
          [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
             std::uint32_t) {
            static_cast<FloorWindow*>(data)->Bind(registry, name, interface);
          },
      .global_remove = [](void*, wl_registry*, std::uint32_t) {},
  };
  registry_.reset(wl_display_get_registry(display_.get()));
  // The window's own address goes to the listeners, so the window must stay where it is.
  wl_registry_add_listener(registry_.get(), &kRegistry, this);
  // After this roundtrip every global has been announced and bound, so the check below sees them
  // all.
  wl_display_roundtrip(display_.get());
  if (!compositor_ || !shm_ || !wmBase_ || (seat && !seat_)) {
    throw std::runtime_error("the compositor lacks a global the floor needs");
  }
  xdg_wm_base_add_listener(wmBase_.get(), &kWmBase, nullptr);
  surface_.reset(wl_compositor_create_surface(compositor_.get()));
  xdgSurface_.reset(xdg_wm_base_get_xdg_surface(wmBase_.get(), surface_.get()));
  static const xdg_surface_listener kXdgSurface = {
      .configure = [](void* data, xdg_surface*, std::uint32_t serial) {
        static_cast<FloorWindow*>(data)->Configured(serial);
      }};
  xdg_surface_add_listener(xdgSurface_.get(), &kXdgSurface, this);
  toplevel_.reset(xdg_surface_get_toplevel(xdgSurface_.get()));
  xdg_toplevel_add_listener(toplevel_.get(), &kToplevel, nullptr);
  xdg_toplevel_set_app_id(toplevel_.get(), "veskaro");
  // Equal minimum and maximum sizes ask the compositor for exactly the floor's size.
  xdg_toplevel_set_min_size(toplevel_.get(), kWidth, kHeight);
  xdg_toplevel_set_max_size(toplevel_.get(), kWidth, kHeight);
  // xdg-shell needs this commit without a buffer before the compositor sends the first configure.
  wl_surface_commit(surface_.get());
  // White_ is made after the commit, but configures are handled only while dispatching, so it
  // exists before Configured needs it.
  white_ = std::make_unique<ShmBuffer>(shm_.get(), kWidth, kHeight);
}

void FloorWindow::Configured(std::uint32_t serial) {
  xdg_surface_ack_configure(xdgSurface_.get(), serial);
  // Only the first configure maps the window; later ones are only acknowledged.
  if (mapped_) return;
  mapped_ = true;
  Show(*white_);
}

void FloorWindow::Show(const ShmBuffer& buffer) {
  wl_surface_attach(surface_.get(), buffer.get(), 0, 0);
  // Damages the whole window; this overload leaves the flush to a later dispatch or Flush.
  wl_surface_damage(surface_.get(), 0, 0, kWidth, kHeight);
  wl_surface_commit(surface_.get());
}

void FloorWindow::Show(const ShmBuffer& buffer, int x, int y, int width, int height) {
  wl_surface_attach(surface_.get(), buffer.get(), 0, 0);
  wl_surface_damage(surface_.get(), x, y, width, height);
  wl_surface_commit(surface_.get());
  wl_display_flush(display_.get());
}

// Returns 1 only once dispatching fails, for example when the compositor disconnects.
int FloorWindow::Run() {
  while (wl_display_dispatch(display_.get()) >= 0) {
  }
  return 1;
}

}  // namespace veskaro::bench
