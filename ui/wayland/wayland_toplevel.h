#pragma once

#include <array>
#include <memory>
#include <vector>

#include "ui/wayland/wayland_connection.h"
#include "ui/wayland/wayland_damage.h"
#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_shm_buffer.h"
#include "ui/window_description.h"

namespace veskaro::wayland {

// The main window: a surface with the xdg_toplevel role, whose whole
// picture (the scene) the program keeps at device resolution and draws into,
// and two buffers that take the scene's changes to the compositor, one
// frame at a time. A larger size the compositor configures (a tiling one)
// makes the buffers larger, the scene at their top left and the face of the
// window beyond it.
class Toplevel {
 public:
  // Null when the buffers cannot be had. `size` is in device pixels, at
  // buffer scale `scale`, which divides it.
  static std::unique_ptr<Toplevel> Create(const Connection& connection, Rect size,
                                          std::string_view title, std::string_view appId,
                                          int scale = 1);

  cairo_surface_t* scene() const noexcept { return scene_.get(); }
  wl_surface* surface() const noexcept { return surface_.get(); }
  // The part of the scene that was drawn into since it was last shown.
  void Changed(const Rect& device) noexcept;
  // Keeps the window above `parent`, as a dialog of it.
  void SetParent(const Toplevel& parent) noexcept {
    xdg_toplevel_set_parent(toplevel_.get(), parent.toplevel_.get());
  }
  // Asks the compositor to map the window; the first frame follows its
  // first configure.
  void Map();
  // Sends the scene's changes if the compositor is ready for a frame.
  void Present();
  // The largest scale among the outputs the window is on; 1 before it is on
  // any.
  int WantedScale() const noexcept;
  // A scene of `size` device pixels at buffer scale `scale`, holding the
  // old one stretched to it; false (and the old kept) when it cannot be had.
  bool Rescale(const Rect& size, int scale);
  bool closeRequested() const noexcept { return closeRequested_; }
  // The compositor shows the window as its active one, as of the last
  // configure.
  bool activated() const noexcept { return activated_; }
  // A picture of it has gone to the compositor.
  bool shown() const noexcept { return shown_; }

 private:
  explicit Toplevel(const Outputs& outputs) : outputs_(outputs) {}
  // The buffers' size for the size configured last, at the scene's.
  Rect Wanted() const noexcept;
  // Buffers of `size`, the face beyond the scene; false (and the old kept)
  // when they cannot be had.
  bool MakeBuffers(const Rect& size);
  void Copy(ShmBuffer& buffer, const Rect& box);
  void OnConfigure(std::uint32_t serial);

  static const xdg_surface_listener kSurfaceListener;
  static const xdg_toplevel_listener kToplevelListener;
  static const wl_callback_listener kFrameListener;
  static const wl_surface_listener kOutputListener;

  const Outputs& outputs_;
  wl_shm* shm_ = nullptr;
  int scale_ = 1;
  Rect size_{};                       // the buffers', device pixels
  std::int32_t configured_[2]{};      // the size asked for last, logical pixels
  std::vector<const wl_output*> on_;  // the outputs the window is on
  Owned<cairo_surface_t> scene_;
  Owned<wl_surface> surface_;
  Owned<xdg_surface> xdgSurface_;
  Owned<xdg_toplevel> toplevel_;
  Owned<wl_callback> frame_;
  struct Slot {
    std::unique_ptr<ShmBuffer> buffer;
    Damage stale;  // what this buffer lacks of the scene
  };
  std::array<Slot, 2> slots_;
  Damage unsent_;        // what changed since the last commit
  bool mapped_ = false;  // configured at least once
  bool closeRequested_ = false;
  bool activated_ = false, pendingActivated_ = false;
  bool shown_ = false;
};

}  // namespace veskaro::wayland
