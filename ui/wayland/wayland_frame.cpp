#include "ui/wayland/wayland_frame.h"

#include <linux/input-event-codes.h>

#include <utility>

#include "ui/posix/posix_clock.h"
#include "ui/wayland/wayland_font.h"
#include "ui/wayland/wayland_painter.h"
#include "ui/window_look.h"

namespace veskaro::wayland {

std::unique_ptr<Frame> Frame::Create(const Connection& connection, Toplevel& window,
                                     PointerShapes& shapes, int width,
                                     std::string_view title, const WindowScales& scales,
                                     std::function<void()> close) {
  if (connection.subcompositor() == nullptr) return nullptr;
  std::unique_ptr<Frame> f(
      new Frame(connection, window, shapes, width, title, std::move(close)));
  if (!f->MakeBuffers(scales)) return nullptr;
  f->surface_.reset(wl_compositor_create_surface(connection.compositor()));
  f->subsurface_.reset(wl_subcompositor_get_subsurface(
      connection.subcompositor(), f->surface_.get(), window.surface()));
  if (f->viewporter_ != nullptr)
    f->viewport_.reset(wp_viewporter_get_viewport(f->viewporter_, f->surface_.get()));
  // The bar's own pictures show as they come, not with the content's next
  // frame.
  wl_subsurface_set_desync(f->subsurface_.get());
  f->Place();
  f->seat_.AttachFrame(window.surface(), f->surface_.get(), f.get());
  f->Present();
  return f;
}

Frame::Frame(const Connection& connection, Toplevel& window, PointerShapes& shapes,
             int width, std::string_view title, std::function<void()> close)
    : seat_(connection.input()),
      window_(window),
      shapes_(shapes),
      width_(width),
      title_(title),
      close_(std::move(close)),
      bar_(width, kHeight, title),
      chain_(connection.shm()),
      viewporter_(connection.viewporter()) {}

Frame::~Frame() { seat_.DetachFrame(surface_.get()); }

// With a viewport, the output's exact scale; without, the integer at or
// above it, which the compositor shrinks.
Scale Frame::DeviceScale() const noexcept {
  if (viewporter_ != nullptr) return scales_.output;
  return Scale::FromDpi(Scale::kBaseDpi * CeilingScale(scales_.output));
}

bool Frame::MakeBuffers(const WindowScales& scales) {
  const WindowScales old = std::exchange(scales_, scales);
  const Rect surface = scales.text.ToDevice(Rect{0, 0, width_, kHeight});
  const Rect device = DeviceScale().ToDevice(surface);
  if (!chain_.Renew(device)) {
    scales_ = old;
    return false;
  }
  device_ = device;
  textPixels_ = kTextPixels * DeviceScale().factor() * scales.text.factor();
  font_ = OpenFontFor(title_, textPixels_);
  // The bar's state goes along; only its size is new.
  drawn::TitleBar bar(device.width, device.height, title_);
  bar.SetActive(active_);
  bar_ = bar;
  return true;
}

void Frame::Place() {
  const Rect surface = scales_.text.ToDevice(Rect{0, 0, width_, kHeight});
  // Above the content's top edge.
  wl_subsurface_set_position(subsurface_.get(), 0, -surface.height);
  if (viewport_)
    wp_viewport_set_destination(viewport_.get(), surface.width, surface.height);
  else
    wl_surface_set_buffer_scale(surface_.get(), CeilingScale(scales_.output));
}

void Frame::SetScales(const WindowScales& scales) {
  if (scales == scales_ || !MakeBuffers(scales)) return;
  Place();
  Present();
}

void Frame::SetActive(bool active) {
  active_ = active;
  Apply(bar_.SetActive(active));
}

// The bar is painted whole: each change to it changes all of it.
void Frame::Present() {
  const auto paint = [this](cairo_surface_t* pixels, const Rect&) {
    {
      Painter painter(pixels, device_, font_.get(), textPixels_);
      bar_.Paint(painter);
    }
    cairo_surface_flush(pixels);
  };
  if (chain_.Attach(surface_.get(), MonotonicNow(), paint))
    wl_surface_commit(surface_.get());
}

void Frame::Apply(drawn::BarChange change) {
  if (change.move) window_.Move(seat_);
  if (change.repaint) {
    chain_.Changed(device_);
    Present();
  }
  if (change.close) close_();
}

void Frame::PointerEntered() {
  shapes_.Forget();
  shapes_.Show(seat_, PointerShape::Arrow);
}

void Frame::PointerAt(wl_fixed_t x, wl_fixed_t y) {
  surfaceX_ = x;
  surfaceY_ = y;
  x_ = DevicePixelOf(x, DeviceScale());
  y_ = DevicePixelOf(y, DeviceScale());
  // A finger that goes beyond the slop moves the window after all.
  if (held_ && !seat_.holding()) {
    held_.reset();
    window_.Move(seat_);
  }
  Apply(bar_.OnPointerAt(x_, y_));
}

void Frame::PointerLeft() {
  x_ = y_ = -1;
  Apply(bar_.OnPointerLeft());
}

// The menu opens where the press was, in the window's surface, which the
// bar stands above.
void Frame::PointerButton(std::uint32_t button, bool pressed, std::uint32_t) {
  if (button == BTN_RIGHT && pressed &&
      bar_.PartAt(x_, y_) == drawn::TitleBar::Part::Caption) {
    window_.ShowMenu(seat_, wl_fixed_to_int(surfaceX_),
                     wl_fixed_to_int(surfaceY_) - height());
  }
  if (button != BTN_LEFT) return;
  held_.reset();
  drawn::BarChange change = pressed ? bar_.OnPress(x_, y_) : bar_.OnRelease(x_, y_);
  // A finger on the caption waits to tell a long press from a move.
  if (change.move && seat_.holding()) {
    held_ = std::pair{wl_fixed_to_int(surfaceX_), wl_fixed_to_int(surfaceY_)};
    change.move = false;
  }
  Apply(change);
}

// Where the finger came down, as a right press's menu opens.
void Frame::PointerHeld() {
  if (!held_) return;
  window_.ShowMenu(seat_, held_->first, held_->second - height());
  held_.reset();
}

// Nothing to close where nothing was released.
void Frame::PointerCancelled() {
  held_.reset();
  Apply(bar_.OnRelease(-1, -1));
}

}  // namespace veskaro::wayland
