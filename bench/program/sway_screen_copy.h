#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "floor_wayland.h"
#include "point.h"
#include "tests/e2e/wayland/sway_session.h"

struct zwlr_screencopy_manager_v1;
struct zwlr_screencopy_frame_v1;

namespace veskaro::bench {

struct ScreenCopyDestroyer {
  void operator()(zwlr_screencopy_manager_v1* p) const noexcept;
  void operator()(zwlr_screencopy_frame_v1* p) const noexcept;
};

// Frames of a box of a sway session's output, copied by sway into memory
// of the bench's own (wlroots' screencopy protocol), each with the moment
// sway committed the frame it copied: a look costs no process and no file,
// and its time is sway's, not the bench's, however late the bench wakes.
class ScreenCopy {
 public:
  // The box, in the layout's pixels at scale 1.
  ScreenCopy(const e2e::SwaySession& sway, int x, int y, int width, int height);
  ~ScreenCopy();
  ScreenCopy(const ScreenCopy&) = delete;
  ScreenCopy& operator=(const ScreenCopy&) = delete;

  // Copies the next frame sway commits, or with `changed` the next one that
  // changed since the last copy; returns when sway committed it (NowMs),
  // or a negative number if `deadlineMs` passed first.
  double Next(bool changed, double deadlineMs);
  // The last copy's pixel at the layout's point, 0xRRGGBB.
  std::uint32_t At(Point p) const;

 private:
  bool Dispatch(const std::function<bool()>& done, double deadlineMs);

  int x_, y_, width_, height_;
  Own<wl_display> display_;
  Own<wl_registry> registry_;
  Own<wl_shm> shm_;
  Own<wl_output> output_;
  std::unique_ptr<zwlr_screencopy_manager_v1, ScreenCopyDestroyer> manager_;
  std::unique_ptr<ShmBuffer> buffer_;
  bool yInverted_ = false;
};

}  // namespace veskaro::bench
