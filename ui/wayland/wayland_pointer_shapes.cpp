#include "ui/wayland/wayland_pointer_shapes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "resources/hand.inc"
#include "ui/wayland/wayland_theme_arrow.h"

namespace veskaro::wayland {

namespace {

bool Bit(const unsigned char* bits, int size, int x, int y) {
  const int stride = (size + 7) / 8;
  return (bits[y * stride + x / 8] >> (x % 8)) & 1;
}

// ARGB, premultiplied: black or white where the mask is opaque, else clear;
// the hand's pixels repeated to `size` square, each as wide and high as
// its share of it (whole multiples where the size allows).
void PaintHand(cairo_surface_t* target, const art::HandImage& hand, int size) {
  cairo_surface_flush(target);
  unsigned char* data = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < size; ++x) {
      const int hx = x * hand.size / size, hy = y * hand.size / size;
      const bool opaque = Bit(hand.maskBits, hand.size, hx, hy);
      const bool black = Bit(hand.bits, hand.size, hx, hy);
      row[x] = !opaque ? 0u : black ? 0xFF000000u : 0xFFFFFFFFu;
    }
  }
  cairo_surface_mark_dirty(target);
}

// The hand to repeat to `size` device pixels: the largest that `size` is a
// whole multiple of, so that it stays sharp where the compositor would blur
// a stretch by a fraction (the 32 one tripled at 96); else the largest not
// above it, each pixel repeated once or twice.
const art::HandImage& HandFor(int size) {
  const art::HandImage* best = nullptr;
  for (const art::HandImage& hand : art::kHands) {
    if (size % hand.size == 0) best = &hand;
  }
  if (best != nullptr) return *best;
  best = &art::kHands[0];
  for (const art::HandImage& hand : art::kHands) {
    if (hand.size <= size) best = &hand;
  }
  return *best;
}

constexpr int kHandSize = 32;  // logical pixels, the declared pointer's

}  // namespace

// The environment's pointer until the desktop's settings say more.
PointerShapes::PointerShapes(const Connection& connection)
    : connection_(connection),
      cursor_(portal::ChooseCursor(std::getenv("XCURSOR_THEME"),
                                   std::getenv("XCURSOR_SIZE"), {})) {
  Remake();
}

void PointerShapes::SetScales(const WindowScales& scales) {
  if (scales == scales_) return;
  scales_ = scales;
  Remake();
}

void PointerShapes::SetCursor(const portal::CursorChoice& cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  Remake();
}

// The pictures are made when next shown: the scales and the desktop's
// pointer settle in turn at start, and the window's first frame need not
// wait for any of them. The surfaces go with the pictures they show.
void PointerShapes::Remake() {
  stale_ = true;
  devices_.clear();
}

// Quirk: kwin (5.27) shows a pointer's buffer at its own size times the
// scale whatever its viewport says: a fractional scale's pointer is the
// next integer scale's, which the compositor shrinks.
Scale PointerShapes::DeviceScale() const noexcept {
  return Scale::FromDpi(Scale::kBaseDpi * CeilingScale(scales_.output));
}

PointerShapes::Image PointerShapes::MakeHand() const {
  const int side = scales_.text.ToDevice(std::max(kHandSize, cursor_.size));
  const int size = DeviceScale().ToDevice(side);
  const art::HandImage& hand = HandFor(size);
  Image image{ShmBuffer::Create(connection_.shm(), size, size)};
  if (!image.buffer) return {};
  PaintHand(image.buffer->surface(), hand, size);
  // The hot pixel's device place, in the surface's pixels.
  image.hotX = hand.hotX * size / hand.size * side / size;
  image.hotY = hand.hotY * size / hand.size * side / size;
  return image;
}

PointerShapes::Image PointerShapes::MakeArrow() const {
  const Scale device = DeviceScale();
  const int nominal = scales_.text.ToDevice(cursor_.size);
  ThemeArrow arrow =
      LoadThemeArrow(connection_.shm(), cursor_.theme, device.ToDevice(nominal), device);
  if (!arrow.image) return {};
  return {std::move(arrow.image), device.ToLogical(arrow.hotX),
          device.ToLogical(arrow.hotY)};
}

Owned<wl_surface> PointerShapes::SurfaceOf(const Image& image) const {
  Owned<wl_surface> surface(wl_compositor_create_surface(connection_.compositor()));
  wl_surface_set_buffer_scale(surface.get(), CeilingScale(scales_.output));
  wl_surface_attach(surface.get(), image.buffer->buffer(), 0, 0);
  wl_surface_commit(surface.get());
  return surface;
}

PointerShapes::Shown& PointerShapes::ShownOn(std::uint64_t device) {
  for (Shown& shown : devices_) {
    if (shown.device == device) return shown;
  }
  devices_.push_back({device, SurfaceOf(hand_), SurfaceOf(arrow_), std::nullopt});
  return devices_.back();
}

// Without both pictures the compositor's own pointer stays throughout, so
// that the hand never stays where the arrow should be.
void PointerShapes::Show(Seat& seat, PointerShape shape) {
  if (stale_) {
    hand_ = MakeHand();
    arrow_ = MakeArrow();
    stale_ = false;
  }
  const std::uint64_t device = seat.cursorDevice();
  if (device == 0 || !hand_.buffer || !arrow_.buffer) return;
  Shown& shown = ShownOn(device);
  if (shown.shape == shape) return;
  const bool hand = shape == PointerShape::PointingHand;
  const Image& image = hand ? hand_ : arrow_;
  if (seat.SetCursor((hand ? shown.hand : shown.arrow).get(), image.hotX, image.hotY)) {
    shown.shape = shape;
  }
}

}  // namespace veskaro::wayland
