// The pen's stamps put down exactly the pixels cairo traces for the same
// piece, wherever it lies, at every pen width a scale gives, clipped to
// the part of the picture they draw in.
#include "ui/wayland/wayland_pen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace veskaro::wayland {
namespace {

struct Free {
  void operator()(cairo_t* p) const noexcept { cairo_destroy(p); }
  void operator()(cairo_surface_t* p) const noexcept { cairo_surface_destroy(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, Free>;
using Context = std::unique_ptr<cairo_t, Free>;

// A picture with a drawing area inside it, as the canvas is in the window.
constexpr int kWidth = 80, kHeight = 70;
constexpr int kLeft = 7, kTop = 5, kAreaWidth = 60, kAreaHeight = 50;
constexpr std::uint32_t kInk = 0xFF000000, kPaper = 0xFFFFFFFF;

Surface Blank() {
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight));
  auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s.get()));
  std::fill(pixels, pixels + kWidth * kHeight, kPaper);
  cairo_surface_mark_dirty(s.get());
  return s;
}

// What cairo draws for the piece in the area, with the canvas's settings.
Surface Traced(int width, int x1, int y1, int x2, int y2) {
  Surface picture = Blank();
  const Surface area(cairo_surface_create_for_rectangle(picture.get(), kLeft, kTop,
                                                        kAreaWidth, kAreaHeight));
  const Context cr(cairo_create(area.get()));
  cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr.get(), width);
  cairo_set_source_rgb(cr.get(), 0, 0, 0);
  TracePiece(cr.get(), x1, y1, x2, y2);
  cairo_surface_flush(picture.get());
  return picture;
}

bool Stamped(PenStamps& stamps, cairo_surface_t* picture, int x1, int y1, int x2,
             int y2) {
  const int stride = cairo_image_surface_get_stride(picture);
  unsigned char* area = cairo_image_surface_get_data(picture) + kTop * stride + kLeft * 4;
  return stamps.Stamp(area, stride, kAreaWidth, kAreaHeight, x1, y1, x2, y2, kInk);
}

bool Same(cairo_surface_t* a, cairo_surface_t* b) {
  return std::memcmp(
             cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
             static_cast<std::size_t>(cairo_image_surface_get_stride(a)) * kHeight) == 0;
}

TEST(WaylandPenTest, StampIsCairosOwnTraceWhereverThePieceLies) {
  struct Start {
    const char* where;
    int x, y;
  };
  const Start starts[] = {{"inside", 30, 25},
                          {"on the left edge", 0, 20},
                          {"past the bottom right", kAreaWidth + 1, kAreaHeight + 2},
                          {"past the top", 20, -3}};
  // Scales 1, 1.25, 1.5, 2 and 3 of the 4-pixel pen, and a thin one.
  for (const int width : {4, 5, 6, 8, 12, 1}) {
    PenStamps stamps(width);
    for (const Start& start : starts) {
      std::vector<std::pair<int, int>> vectors = {
          {PenStamps::kReach, -17}, {-PenStamps::kReach, PenStamps::kReach}, {3, 29}};
      for (int dy = -6; dy <= 6; ++dy) {
        for (int dx = -6; dx <= 6; ++dx) vectors.emplace_back(dx, dy);
      }
      for (const auto& [dx, dy] : vectors) {
        SCOPED_TRACE(testing::Message() << "width " << width << ", " << start.where
                                        << ", vector " << dx << "," << dy);
        const Surface stamped = Blank();
        // Twice: the first traces the stamp, the second only copies it.
        for (int round = 0; round < 2; ++round) {
          ASSERT_TRUE(Stamped(stamps, stamped.get(), start.x, start.y, start.x + dx,
                              start.y + dy));
        }
        ASSERT_TRUE(
            Same(stamped.get(),
                 Traced(width, start.x, start.y, start.x + dx, start.y + dy).get()));
      }
    }
  }
}

TEST(WaylandPenTest, PieceBeyondTheReachIsLeftToTheCaller) {
  PenStamps stamps(4);
  const Surface picture = Blank();
  for (const auto& [dx, dy] :
       {std::pair{PenStamps::kReach + 1, 0}, std::pair{0, -PenStamps::kReach - 1}}) {
    EXPECT_FALSE(Stamped(stamps, picture.get(), 10, 10, 10 + dx, 10 + dy));
  }
  EXPECT_TRUE(Same(picture.get(), Blank().get())) << "a refused piece drew";
}

}  // namespace
}  // namespace veskaro::wayland
