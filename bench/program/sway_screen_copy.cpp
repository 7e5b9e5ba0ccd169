/*
 * Copies a fixed box of sway's output through the wlr-screencopy protocol into one shared-memory
 * buffer, and answers pixel looks from the latest copy. The constructor connects to sway's Wayland
 * socket and binds shm, the first output and the screencopy manager in one registry roundtrip.
 * Each Next requests a frame of the box, waits for sway to describe the buffer, checks that it
 * matches, asks for the copy, then waits for ready or failed and returns the commit stamp. At
 * reads from the buffer the last successful Next filled. Dispatch is the event loop both waits
 * share.
 */
#include "sway_screen_copy.h"

#include <poll.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "clock.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"

namespace veskaro::bench {

// These deleters let unique_ptr members destroy the protocol objects.
void ScreenCopyDestroyer::operator()(zwlr_screencopy_manager_v1* p) const noexcept {
  zwlr_screencopy_manager_v1_destroy(p);
}
void ScreenCopyDestroyer::operator()(zwlr_screencopy_frame_v1* p) const noexcept {
  zwlr_screencopy_frame_v1_destroy(p);
}

namespace {

// Bind fills this on the constructor's stack during the roundtrip; the constructor then hands each
// object to its owning member.
struct Globals {
  wl_shm* shm = nullptr;
  wl_output* output = nullptr;
  zwlr_screencopy_manager_v1* manager = nullptr;
};

void Bind(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
          std::uint32_t) {
  Globals& g = *static_cast<Globals*>(data);
  const auto is = [interface](const wl_interface& type) {
    return std::strcmp(interface, type.name) == 0;
  };
  if (is(wl_shm_interface)) {
    g.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (is(wl_output_interface) && g.output == nullptr) {
    g.output = static_cast<wl_output*>(
        wl_registry_bind(registry, name, &wl_output_interface, 1));
  } else if (is(zwlr_screencopy_manager_v1_interface)) {
    // Version 2 of the manager is bound because copy_with_damage first appears in that version.
    g.manager = static_cast<zwlr_screencopy_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, 2));
  }
}

const wl_registry_listener kRegistry = {
    .global = Bind,
    .global_remove = [](void*, wl_registry*, std::uint32_t) {},
};

// What one frame's events tell.
struct Copy {
  // Each Copy lives on Next's stack. The frame is declared after it, so the frame is destroyed
  // first and its listener never writes into a dead Copy.
  std::uint32_t format = 0, width = 0, height = 0, stride = 0, flags = 0;
  bool announced = false, ready = false, failed = false;
  double committedMs = 0;
};

const zwlr_screencopy_frame_v1_listener kFrame = {
    .buffer =
        [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t format,
           std::uint32_t width, std::uint32_t height, std::uint32_t stride) {
          Copy& c = *static_cast<Copy*>(data);
          c.format = format;
          c.width = width;
          c.height = height;
          c.stride = stride;
          c.announced = true;
        },
    .flags = [](void* data, zwlr_screencopy_frame_v1*,
                std::uint32_t flags) { static_cast<Copy*>(data)->flags = flags; },
    // Sway stamps it with the output's commit, on CLOCK_MONOTONIC: the
    // stamps come some 0.2 ms before the bench reads them, never after.
    .ready =
        [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t secondsHigh,
           std::uint32_t secondsLow, std::uint32_t nanoseconds) {
          Copy& c = *static_cast<Copy*>(data);
          // The seconds arrive as two 32-bit halves: high 0, low 5 and 250000 ns give 5000.25 ms.
          const auto seconds = (std::uint64_t{secondsHigh} << 32) | secondsLow;
          c.committedMs = static_cast<double>(seconds) * 1e3 + nanoseconds * 1e-6;
          c.ready = true;
        },
    .failed = [](void* data,
                 zwlr_screencopy_frame_v1*) { static_cast<Copy*>(data)->failed = true; },
    .damage = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t,
                 std::uint32_t, std::uint32_t) {},
};

}  // namespace

ScreenCopy::ScreenCopy(const e2e::SwaySession& sway, int x, int y, int width, int height)
    : x_(x), y_(y), width_(width), height_(height) {
  const e2e::Environment e = sway.ClientEnvironment();
  // The environment must hold XDG_RUNTIME_DIR; at() throws if the key is absent.
  const std::string socket = *e.at("XDG_RUNTIME_DIR") + "/" + sway.socketName();
  display_.reset(wl_display_connect(socket.c_str()));
  if (!display_) throw std::runtime_error("cannot connect to sway at " + socket);
  registry_.reset(wl_display_get_registry(display_.get()));
  Globals g;
  wl_registry_add_listener(registry_.get(), &kRegistry, &g);
  // A single roundtrip is enough, as the registry announces all existing globals in reply to the
  // request.
  wl_display_roundtrip(display_.get());
  shm_.reset(g.shm);
  output_.reset(g.output);
  manager_.reset(g.manager);
  if (!shm_ || !output_ || !manager_) {
    throw std::runtime_error("sway offers no screen copies of its output");
  }
  // The buffer has the box's size, not the output's, and is reused by every Next.
  buffer_ = std::make_unique<ShmBuffer>(shm_.get(), width, height);
}

ScreenCopy::~ScreenCopy() = default;

// Reads and handles events until `done`; false if the deadline came first.
bool ScreenCopy::Dispatch(const std::function<bool()>& done, double deadlineMs) {
  wl_display* d = display_.get();
  for (;;) {
    // Events already queued are handled and pending requests, such as a new capture, are sent
    // before done is checked, so nothing read earlier is missed and sway always gets the request.
    if (wl_display_dispatch_pending(d) < 0 || wl_display_flush(d) < 0) {
      throw std::runtime_error("lost the connection to sway");
    }
    if (done()) return true;
    const double left = deadlineMs - NowMs();
    if (left <= 0) return false;
    pollfd in{wl_display_get_fd(d), POLLIN, 0};
    // A poll that times out loops back, and the next check of the time left returns false.
    if (poll(&in, 1, static_cast<int>(std::ceil(left))) > 0 &&
        wl_display_dispatch(d) < 0) {
      throw std::runtime_error("lost the connection to sway");
    }
  }
}

double ScreenCopy::Next(bool changed, double deadlineMs) {
  Copy copy;
  const std::unique_ptr<zwlr_screencopy_frame_v1, ScreenCopyDestroyer> frame(
      zwlr_screencopy_manager_v1_capture_output_region(manager_.get(), 0, output_.get(),
                                                       x_, y_, width_, height_));
  zwlr_screencopy_frame_v1_add_listener(frame.get(), &kFrame, &copy);
  if (!Dispatch([&copy] { return copy.announced; }, deadlineMs)) return -1;
  // XRGB8888 is four bytes a pixel, so a stride of exactly width times four means no row padding.
  // That is the layout At assumes.
  if (copy.format != WL_SHM_FORMAT_XRGB8888 || copy.width != std::uint32_t(width_) ||
      copy.height != std::uint32_t(height_) || copy.stride != std::uint32_t(width_ * 4)) {
    throw std::runtime_error("sway copies the output into buffers of another kind");
  }
  // With damage, sway holds the copy until the box has changed, so Next returns the next changed
  // frame; without it, sway copies the current contents at once.
  if (changed) {
    zwlr_screencopy_frame_v1_copy_with_damage(frame.get(), buffer_->get());
  } else {
    zwlr_screencopy_frame_v1_copy(frame.get(), buffer_->get());
  }
  if (!Dispatch([&copy] { return copy.ready || copy.failed; }, deadlineMs)) return -1;
  if (copy.failed) throw std::runtime_error("sway failed to copy its output");
  // The flag is kept per copy, because At must read rows in the order this frame stored them.
  yInverted_ = (copy.flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
  return copy.committedMs;
}

std::uint32_t ScreenCopy::At(Point p) const {
  // When inverted, rows count from the bottom: with y_ 100 and height_ 50, p.y 100 maps to row 49
  // and p.y 149 to row 0.
  const int column = p.x - x_, row = yInverted_ ? y_ + height_ - 1 - p.y : p.y - y_;
  if (column < 0 || column >= width_ || row < 0 || row >= height_) {
    throw std::runtime_error("a look beyond the copied box");
  }
  // The mask drops the unused top byte of XRGB, leaving 0xRRGGBB.
  return buffer_->pixels()[row * width_ + column] & 0xFFFFFF;
}

}  // namespace veskaro::bench
