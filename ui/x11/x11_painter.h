#pragma once

#include <string_view>

#include "ui/drawn/painter.h"
#include "ui/x11/x11_connection.h"
#include "ui/x11/x11_handles.h"
#include "ui/x11/x11_palette.h"
#include "ui/x11/x11_text.h"
#include "ui/x11/x11_xlib.h"

namespace veskaro::x11 {

// The drawn widgets' painter over one window: core X requests for the
// shapes, Xft for the text.
class Painter final : public drawn::Painter {
 public:
  Painter(const Connection& connection, Palette& palette, Drawable target, XftFont* font,
          const TextColour& text);

  int TextWidth(std::string_view text) const override { return font_.TextWidth(text); }
  drawn::FontMetrics Metrics() const override { return font_.Metrics(); }
  void FillRect(drawn::Rgb colour, const Rect& area) override;
  void FillCircle(drawn::Rgb colour, int left, int top, int diameter) override;
  void Line(drawn::Rgb colour, int width, int x1, int y1, int x2, int y2) override;
  void DottedRect(drawn::Rgb colour, const Rect& area) override;
  void Text(int x, int baseline, std::string_view text) override;

 private:
  void UseColour(drawn::Rgb colour);
  void UseSolidLine(int width);

  const Connection& connection_;
  Palette& palette_;
  Drawable target_;
  GcOwner gc_;
  TextPainter text_;
  FontMeasure font_;
  const TextColour& textColour_;
  int lineWidth_ = 0;  // the GC's, as X creates it
};

}  // namespace veskaro::x11
