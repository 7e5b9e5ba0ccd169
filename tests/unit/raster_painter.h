#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/drawn/painter.h"

namespace veskaro::testing {

// A painter into a small picture in memory, for what the drawn widgets'
// pixels must show. Lines are axis-aligned, as the widgets draw them; text
// and circles are kept as calls, in the order made.
class RasterPainter final : public drawn::Painter {
 public:
  static constexpr drawn::Rgb kUnpainted = 0x123456;
  static constexpr int kCharWidth = 7;
  struct TextCall {
    int x, baseline;
    std::string text;
  };
  struct CircleCall {
    drawn::Rgb colour;
    int left, top, diameter;
  };

  RasterPainter(int width, int height, drawn::FontMetrics font = {10, 3, 15})
      : width_(width),
        height_(height),
        font_(font),
        pixels_(width * height, kUnpainted) {}

  drawn::Rgb At(int x, int y) const { return pixels_.at(y * width_ + x); }
  const std::vector<TextCall>& texts() const { return texts_; }
  const std::vector<CircleCall>& circles() const { return circles_; }
  // The widths of the lines wider than one pixel, in the order drawn.
  const std::vector<int>& wideLines() const { return wideLines_; }

  int TextWidth(std::string_view text) const override {
    return font_.lineHeight == 0 ? 0 : kCharWidth * static_cast<int>(text.size());
  }
  drawn::FontMetrics Metrics() const override { return font_; }
  void FillRect(drawn::Rgb colour, const Rect& area) override {
    for (int y = area.top; y < area.bottom(); ++y)
      for (int x = area.left; x < area.right(); ++x) Set(x, y, colour);
  }
  void FillCircle(drawn::Rgb colour, int left, int top, int diameter) override {
    circles_.push_back({colour, left, top, diameter});
  }
  void Line(drawn::Rgb colour, int width, int x1, int y1, int x2, int y2) override {
    if (width > 0) {
      wideLines_.push_back(width);
      return;
    }
    const int dx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0, dy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
    if (dx != 0 && dy != 0) {
      ADD_FAILURE() << "a slanted thin line";
      return;
    }
    for (int x = x1, y = y1;; x += dx, y += dy) {
      Set(x, y, colour);
      if (x == x2 && y == y2) break;
    }
  }
  // Along the top edge from the left, then the others: every other pixel.
  void DottedRect(drawn::Rgb colour, const Rect& area) override {
    const int r = area.right() - 1, b = area.bottom() - 1;
    bool on = true;
    auto walk = [&](int x, int y) {
      if (on) Set(x, y, colour);
      on = !on;
    };
    for (int x = area.left; x < r; ++x) walk(x, area.top);
    for (int y = area.top; y < b; ++y) walk(r, y);
    for (int x = r; x > area.left; --x) walk(x, b);
    for (int y = b; y > area.top; --y) walk(area.left, y);
  }
  void Text(int x, int baseline, std::string_view text) override {
    if (font_.lineHeight > 0) texts_.push_back({x, baseline, std::string(text)});
  }

 private:
  void Set(int x, int y, drawn::Rgb colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
      ADD_FAILURE() << "painted outside, at " << x << "," << y;
      return;
    }
    pixels_[y * width_ + x] = colour;
  }

  int width_, height_;
  drawn::FontMetrics font_;
  std::vector<drawn::Rgb> pixels_;
  std::vector<TextCall> texts_;
  std::vector<CircleCall> circles_;
  std::vector<int> wideLines_;
};

}  // namespace veskaro::testing
