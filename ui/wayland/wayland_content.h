#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "ui/wayland/wayland_buffer_chain.h"
#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_scene.h"
#include "ui/window_description.h"

namespace veskaro::wayland {

// A window's content: the scene the program draws into, and the buffer
// chain that takes its changes to the compositor, one frame callback at a
// time. At idle the buffer last sent holds the scene whole, and the
// scene's memory goes until it is next drawn into.
class Content {
 public:
  // Null when the memory cannot be had. `scene` is the scene's size in
  // device pixels; `ready` is told when the compositor wants the next frame.
  static std::unique_ptr<Content> Create(wl_shm* shm, const Rect& scene,
                                         std::function<void()> ready);
  Content(const Content&) = delete;
  Content& operator=(const Content&) = delete;

  // The scene, whole, to draw into.
  cairo_surface_t* scene();
  void Changed(const Rect& device) noexcept { chain_.Changed(device); }
  // Buffers of `device` size, the window's face beyond the scene; false,
  // and the old kept, when they cannot be had.
  bool Resize(const Rect& device);
  // A scene of `scene` size holding the old one stretched, and buffers of
  // `device` size; false, and both old kept, when they cannot be had.
  bool Rescale(const Rect& scene, const Rect& device);
  // Whether a frame is on its way, so that nothing else is to be sent.
  bool busy() const noexcept { return frame_ != nullptr; }
  // Attaches the scene's changes to `surface` with a frame callback, if the
  // compositor is ready for them; whether it did. The caller commits.
  bool Attach(wl_surface* surface);
  // Nothing waits to be sent.
  bool idle() const noexcept { return !busy() && !chain_.pending(); }
  // Nanoseconds from `now` (monotonic) until the memory it can do without
  // is due to go; -1 when none is.
  std::int64_t DiscardDueIn(std::int64_t now) const noexcept;
  // Gives back that memory, if it is due.
  void GiveBackAtIdle() noexcept;
  // A picture has gone to the compositor.
  bool shown() const noexcept { return shown_; }

 private:
  Content(wl_shm* shm, std::function<void()> ready)
      : chain_(shm), ready_(std::move(ready)) {}

  static const wl_callback_listener kFrameListener;

  std::unique_ptr<Scene> scene_;
  BufferChain chain_;
  std::function<void()> ready_;
  Owned<wl_callback> frame_;
  bool shown_ = false;
};

}  // namespace veskaro::wayland
