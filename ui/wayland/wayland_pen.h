#pragma once

#include <cairo.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace veskaro::wayland {

// Traces one piece of the pen from device pixel (x1, y1) to (x2, y2) and
// fills it with `cr`'s source: a disc at each end and, between two ends
// apart, a line of `cr`'s width. Quirk: cairo's round cap is half a disc,
// whose edge at an even pen width runs through pixel centres as the line's
// own edge does; the dot of a press and the cap of the line drawn from it
// then disagree on pixels, and a replay, which has no dot of its own, would
// differ from the drawing. Each end is a whole disc, drawn alike every
// time; a piece of no length is that dot alone.
void TracePiece(cairo_t* cr, int x1, int y1, int x2, int y2);

// The pixels of a pen's pieces, taken from cairo once for each vector a
// piece spans and copied from then on: tracing a piece costs cairo some
// microseconds, which a flood of moves cannot wait for. Its pixels depend
// only on the vector, since cairo's grid is whole pixels, so a copy puts
// down exactly what cairo would there.
class PenStamps {
 public:
  // Vectors longer than this either way are traced each time.
  static constexpr int kReach = 32;

  // Unblended and unsmoothed, `width` device pixels wide.
  explicit PenStamps(int width) : width_(width) {}

  // Sets the pixels of the piece from (x1, y1) to (x2, y2) to `pixel`, in
  // a picture of ARGB32 rows `stride` bytes apart, clipped to its
  // `width` × `height`; false, with nothing drawn, for a vector beyond
  // kReach.
  bool Stamp(unsigned char* picture, int stride, int width, int height, int x1, int y1,
             int x2, int y2, std::uint32_t pixel);

 private:
  // A run of one row's pixels, from the piece's start pixel.
  struct Span {
    std::int16_t y, left, right;  // right is past the last
  };
  const std::vector<Span>& Shape(int dx, int dy);

  int width_;
  std::unordered_map<int, std::vector<Span>> shapes_;  // by vector
};

}  // namespace veskaro::wayland
