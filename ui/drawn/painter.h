#pragma once

#include <cstdint>
#include <string_view>

#include "ui/window_description.h"

namespace veskaro::drawn {

// A colour, 0xRRGGBB.
using Rgb = std::uint32_t;

// Zero everywhere without a font.
struct FontMetrics {
  int ascent, descent, lineHeight;
};

// The sizes of text in one font, for laying widgets out.
class TextMeasure {
 public:
  virtual int TextWidth(std::string_view text) const = 0;
  virtual FontMetrics Metrics() const = 0;

 protected:
  ~TextMeasure() = default;
};

// What the drawn widgets paint with, in device pixels of one surface whose
// top-left pixel is (0, 0). Each backend that draws its own widgets paints
// through its own.
class Painter : public TextMeasure {
 public:
  virtual void FillRect(Rgb colour, const Rect& area) = 0;
  virtual void FillCircle(Rgb colour, int left, int top, int diameter) = 0;
  // Both ends included. Width 0 is the thinnest line; wider ones have round
  // ends.
  virtual void Line(Rgb colour, int width, int x1, int y1, int x2, int y2) = 0;
  // The outline of `area`, every other pixel on, in one run from its
  // top-left corner.
  virtual void DottedRect(Rgb colour, const Rect& area) = 0;
  // In the painter's font and the text shade; nothing without a font.
  virtual void Text(int x, int baseline, std::string_view text) = 0;

 protected:
  ~Painter() = default;
};

}  // namespace veskaro::drawn
