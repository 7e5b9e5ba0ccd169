#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>

#include "floor_look.h"
#include "xdg-shell-client-protocol.h"

namespace veskaro::bench {

// How each kind of object is let go; one overload per kind.
struct Destroyer {
  void operator()(wl_display* p) const noexcept { wl_display_disconnect(p); }
  void operator()(wl_registry* p) const noexcept { wl_registry_destroy(p); }
  void operator()(wl_compositor* p) const noexcept { wl_compositor_destroy(p); }
  void operator()(wl_shm* p) const noexcept { wl_shm_destroy(p); }
  void operator()(wl_shm_pool* p) const noexcept { wl_shm_pool_destroy(p); }
  void operator()(wl_buffer* p) const noexcept { wl_buffer_destroy(p); }
  void operator()(wl_seat* p) const noexcept { wl_seat_destroy(p); }
  void operator()(wl_output* p) const noexcept { wl_output_destroy(p); }
  void operator()(wl_pointer* p) const noexcept { wl_pointer_destroy(p); }
  void operator()(wl_surface* p) const noexcept { wl_surface_destroy(p); }
  void operator()(xdg_wm_base* p) const noexcept { xdg_wm_base_destroy(p); }
  void operator()(xdg_surface* p) const noexcept { xdg_surface_destroy(p); }
  void operator()(xdg_toplevel* p) const noexcept { xdg_toplevel_destroy(p); }
};
template <typename T>
using Own = std::unique_ptr<T, Destroyer>;

// A listener for a floor's pointer that hears the motion and the buttons
// it is given and ignores the rest: libwayland calls every entry.
using PointerMotion = void (*)(void*, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t);
using PointerButton = void (*)(void*, wl_pointer*, std::uint32_t, std::uint32_t,
                               std::uint32_t, std::uint32_t);
constexpr wl_pointer_listener PointerListener(PointerMotion motion,
                                              PointerButton button) {
  return {
      .enter = [](void*, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t,
                  wl_fixed_t) {},
      .leave = [](void*, wl_pointer*, std::uint32_t, wl_surface*) {},
      .motion = motion,
      .button = button,
      .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
      .frame = [](void*, wl_pointer*) {},
      .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
      .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
      .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
      .axis_value120 = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
  };
}
constexpr void NoMotion(void*, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
constexpr void NoButton(void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t,
                        std::uint32_t) {}

// A wl_shm buffer of its own memory, in XRGB8888.
class ShmBuffer {
 public:
  ShmBuffer(wl_shm* shm, int width, int height);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  wl_buffer* get() const noexcept { return buffer_.get(); }
  std::uint32_t* pixels() const noexcept { return pixels_; }
  void Fill(int x, int y, int width, int height, std::uint32_t rgb);

 private:
  int width_, size_;
  int fd_ = -1;
  std::uint32_t* pixels_ = nullptr;
  Own<wl_buffer> buffer_;
};

// The least a Wayland client does to show a window like the program's: a
// toplevel of its logical size and app_id (so that sway floats and places
// it alike), mapped with one white buffer on its first configure.
class FloorWindow {
 public:
  static constexpr int kWidth = kFloorWidth, kHeight = kFloorHeight;

  // On the compositor of WAYLAND_DISPLAY; with `seat`, the seat's too.
  explicit FloorWindow(bool seat);

  wl_compositor* compositor() const noexcept { return compositor_.get(); }
  xdg_toplevel* toplevel() const noexcept { return toplevel_.get(); }
  wl_surface* surface() const noexcept { return surface_.get(); }
  wl_shm* shm() const noexcept { return shm_.get(); }
  wl_seat* seat() const noexcept { return seat_.get(); }
  // The buffer the first configure maps, to be drawn into before that.
  ShmBuffer& first() const noexcept { return *white_; }
  // Sends the toplevel's first commit at once, as the program does.
  void Flush() { wl_display_flush(display_.get()); }
  // Shows `buffer` in place of what the window shows.
  void Show(const ShmBuffer& buffer);
  // The same, where only the box changed; sent at once.
  void Show(const ShmBuffer& buffer, int x, int y, int width, int height);
  // Handles events until the connection ends; only a kill ends it here.
  int Run();

 private:
  void Bind(wl_registry* registry, std::uint32_t name, const char* interface);
  void Configured(std::uint32_t serial);

  bool wantSeat_;
  bool mapped_ = false;
  Own<wl_display> display_;
  Own<wl_registry> registry_;
  Own<wl_compositor> compositor_;
  Own<wl_shm> shm_;
  Own<xdg_wm_base> wmBase_;
  Own<wl_seat> seat_;
  Own<wl_surface> surface_;
  Own<xdg_surface> xdgSurface_;
  Own<xdg_toplevel> toplevel_;
  std::unique_ptr<ShmBuffer> white_;
};

}  // namespace veskaro::bench
