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

void PointerShapes::SetScale(int scale) {
  if (scale == scale_) return;
  scale_ = scale;
  hand_ = MakeHand(scale);
  arrow_ = MakeArrow(scale);
  shown_.reset();
}

PointerShapes::Picture PointerShapes::MakeHand(int scale) {
  const art::HandImage& hand = HandFor(scale);
  const int size = art::kHands[0].size * scale, magnified = size / hand.size;
  handBuffer_ = ShmBuffer::Create(connection_.shm(), size, size);
  if (!handBuffer_) return {};
  PaintHand(handBuffer_->surface(), hand, magnified);
  Picture picture{
      Owned<wl_surface>(wl_compositor_create_surface(connection_.compositor())),
      hand.hotX * magnified / scale, hand.hotY * magnified / scale};
  wl_surface_set_buffer_scale(picture.surface.get(), scale);
  wl_surface_attach(picture.surface.get(), handBuffer_->buffer(), 0, 0);
  wl_surface_commit(picture.surface.get());
  return picture;
}

PointerShapes::Picture PointerShapes::MakeArrow(int scale) {
  ThemeArrow arrow = LoadThemeArrow(connection_.shm(), ArrowSize(), scale);
  if (!arrow.image) return {};
  arrowBuffer_ = std::move(arrow.image);
  Picture picture{
      Owned<wl_surface>(wl_compositor_create_surface(connection_.compositor())),
      arrow.hotX / scale, arrow.hotY / scale};
  wl_surface_set_buffer_scale(picture.surface.get(), scale);
  wl_surface_attach(picture.surface.get(), arrowBuffer_->buffer(), 0, 0);
  wl_surface_commit(picture.surface.get());
  return picture;
}

// Without both pictures the compositor's own pointer stays throughout, so
// that the hand never stays where the arrow should be.
void PointerShapes::Show(Seat& seat, PointerShape shape) {
  if (shown_ == shape || !hand_.surface || !arrow_.surface) return;
  const Picture& p = shape == PointerShape::PointingHand ? hand_ : arrow_;
  if (seat.SetCursor(p.surface.get(), p.hotX, p.hotY)) shown_ = shape;
}

}  // namespace veskaro::wayland
