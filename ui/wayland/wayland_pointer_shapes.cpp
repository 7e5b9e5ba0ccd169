#include "ui/wayland/wayland_pointer_shapes.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "resources/hand.inc"
#include "ui/wayland/wayland_theme_arrow.h"

namespace veskaro::wayland {

namespace {

constexpr int kDefaultArrowSize = 24;

bool Bit(const unsigned char* bits, int size, int x, int y) {
  const int stride = (size + 7) / 8;
  return (bits[y * stride + x / 8] >> (x % 8)) & 1;
}

// ARGB, premultiplied: black or white where the mask is opaque, else clear;
// each of the hand's pixels `magnified` times as wide and high.
void PaintHand(cairo_surface_t* target, const art::HandImage& hand, int magnified) {
  cairo_surface_flush(target);
  unsigned char* data = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  for (int y = 0; y < hand.size * magnified; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < hand.size * magnified; ++x) {
      const int hx = x / magnified, hy = y / magnified;
      const bool opaque = Bit(hand.maskBits, hand.size, hx, hy);
      const bool black = Bit(hand.bits, hand.size, hx, hy);
      row[x] = !opaque ? 0u : black ? 0xFF000000u : 0xFFFFFFFFu;
    }
  }
  cairo_surface_mark_dirty(target);
}

// The largest hand that the scaled 32 × 32 one is a whole multiple of:
// magnified by whole pixels it stays sharp, where the compositor would blur
// a stretch by a fraction (a 64 one at scale 3).
const art::HandImage& HandFor(int scale) {
  const int wanted = art::kHands[0].size * scale;
  const art::HandImage* best = &art::kHands[0];
  for (const art::HandImage& hand : art::kHands) {
    if (wanted % hand.size == 0) best = &hand;
  }
  return *best;
}

int ArrowSize() {
  const char* size = std::getenv("XCURSOR_SIZE");
  const int n = size != nullptr ? std::atoi(size) : 0;
  return n > 0 && n <= 256 ? n : kDefaultArrowSize;
}

}  // namespace

PointerShapes::PointerShapes(const Connection& connection)
    : connection_(connection), hand_(MakeHand(1)), arrow_(MakeArrow(1)) {}

// The surfaces go with the pictures they show; each device gets new ones.
void PointerShapes::SetScale(int scale) {
  if (scale == scale_) return;
  scale_ = scale;
  devices_.clear();
  hand_ = MakeHand(scale);
  arrow_ = MakeArrow(scale);
}

PointerShapes::Image PointerShapes::MakeHand(int scale) {
  const art::HandImage& hand = HandFor(scale);
  const int size = art::kHands[0].size * scale, magnified = size / hand.size;
  Image image{ShmBuffer::Create(connection_.shm(), size, size),
              hand.hotX * magnified / scale, hand.hotY * magnified / scale};
  if (image.buffer) PaintHand(image.buffer->surface(), hand, magnified);
  return image;
}

PointerShapes::Image PointerShapes::MakeArrow(int scale) {
  ThemeArrow arrow = LoadThemeArrow(connection_.shm(), ArrowSize(), scale);
  return {std::move(arrow.image), arrow.hotX / scale, arrow.hotY / scale};
}

Owned<wl_surface> PointerShapes::SurfaceOf(const Image& image) {
  Owned<wl_surface> surface(wl_compositor_create_surface(connection_.compositor()));
  wl_surface_set_buffer_scale(surface.get(), scale_);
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
