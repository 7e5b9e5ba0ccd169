#include "ui/wayland/wayland_frame.h"

#include <linux/input-event-codes.h>

#include "ui/wayland/wayland_font.h"
#include "ui/wayland/wayland_painter.h"

namespace veskaro::wayland {

namespace {

// The title's size at scale 1, the captions'.
constexpr double kTitlePixels = 12;

}  // namespace

std::unique_ptr<Frame> Frame::Create(const Connection& connection, Toplevel& window,
                                     PointerShapes& shapes, int width,
                                     std::string_view title, int scale,
                                     std::function<void()> close) {
  if (connection.subcompositor() == nullptr) return nullptr;
  std::unique_ptr<Frame> f(
      new Frame(connection, window, shapes, width, title, std::move(close)));
  if (!f->MakeBuffers(scale)) return nullptr;
  f->surface_.reset(wl_compositor_create_surface(connection.compositor()));
  f->subsurface_.reset(wl_subcompositor_get_subsurface(
      connection.subcompositor(), f->surface_.get(), window.surface()));
  // Above the content's top edge; the bar's own pictures show as they
  // come, not with the content's next frame.
  wl_subsurface_set_position(f->subsurface_.get(), 0, -kHeight);
  wl_subsurface_set_desync(f->subsurface_.get());
  wl_surface_set_buffer_scale(f->surface_.get(), scale);
  f->seat_.AttachFrame(window.surface(), f->surface_.get(), f.get());
  f->Present();
  return f;
}

Frame::Frame(const Connection& connection, Toplevel& window, PointerShapes& shapes,
             int width, std::string_view title, std::function<void()> close)
    : shm_(connection.shm()),
      seat_(connection.input()),
      window_(window),
      shapes_(shapes),
      width_(width),
      title_(title),
      close_(std::move(close)),
      bar_(width, kHeight, title) {}

Frame::~Frame() { seat_.DetachFrame(surface_.get()); }

bool Frame::MakeBuffers(int scale) {
  std::array<std::unique_ptr<ShmBuffer>, 2> buffers;
  for (auto& buffer : buffers) {
    buffer = ShmBuffer::Create(shm_, width_ * scale, kHeight * scale);
    if (!buffer) return false;
  }
  buffers_ = std::move(buffers);
  textPixels_ = kTitlePixels * scale;
  font_ = OpenFontFor(title_, textPixels_);
  // The bar's state goes along; only its size is new.
  drawn::TitleBar bar(width_ * scale, kHeight * scale, title_);
  bar.SetActive(active_);
  bar_ = bar;
  scale_ = scale;
  dirty_ = true;
  return true;
}

void Frame::SetScale(int scale) {
  if (scale == scale_ || !MakeBuffers(scale)) return;
  wl_surface_set_buffer_scale(surface_.get(), scale);
  Present();
}

void Frame::SetActive(bool active) {
  active_ = active;
  Apply(bar_.SetActive(active));
}

void Frame::Present() {
  if (!dirty_) return;
  ShmBuffer* free = nullptr;
  for (auto& buffer : buffers_) {
    if (!buffer->held()) free = buffer.get();
  }
  if (free == nullptr) return;
  const Rect whole{0, 0, width_ * scale_, kHeight * scale_};
  {
    Painter painter(free->surface(), whole, font_.get(), textPixels_);
    bar_.Paint(painter);
  }
  cairo_surface_flush(free->surface());
  wl_surface_attach(surface_.get(), free->buffer(), 0, 0);
  wl_surface_damage(surface_.get(), 0, 0, width_, kHeight);
  wl_surface_commit(surface_.get());
  free->MarkHeld();
  dirty_ = false;
}

void Frame::Apply(drawn::BarChange change) {
  if (change.move) window_.Move(seat_);
  if (change.repaint) {
    dirty_ = true;
    Present();
  }
  if (change.close) close_();
}

void Frame::PointerEntered() {
  shapes_.Forget();
  shapes_.Show(seat_, PointerShape::Arrow);
}

void Frame::PointerAt(wl_fixed_t x, wl_fixed_t y) {
  // Integer scales: a logical position times the scale is a device one.
  x_ = (x * scale_) >> 8;
  y_ = (y * scale_) >> 8;
  Apply(bar_.OnPointerAt(x_, y_));
}

void Frame::PointerLeft() {
  x_ = y_ = -1;
  Apply(bar_.OnPointerLeft());
}

void Frame::PointerButton(std::uint32_t button, bool pressed, std::uint32_t) {
  if (button != BTN_LEFT) return;
  Apply(pressed ? bar_.OnPress(x_, y_) : bar_.OnRelease(x_, y_));
}

// Nothing to close where nothing was released.
void Frame::PointerCancelled() { Apply(bar_.OnRelease(-1, -1)); }

}  // namespace veskaro::wayland
