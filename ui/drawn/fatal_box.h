#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/drawn/painter.h"
#include "ui/keys.h"
#include "ui/scale.h"

namespace veskaro::drawn {

// The lines of a message, split at line feeds.
std::vector<std::string> SplitLines(std::string_view text);

// Where the fatal-error box puts its parts, in device pixels of the box.
struct FatalBoxLayout {
  int width, height;
  Rect sign;   // the stop sign's square
  int stroke;  // the width of the cross's arms
  int arm;     // how far each arm reaches from the centre, either way
  int textLeft, firstBaseline, lineHeight;
  Rect ok;  // the OK button
};

// The box for `lines` at `scale`: the stop sign beside the text, the OK
// button centred below, wide enough for the text and never too narrow. Its
// width and height are whole multiples of `unit` (a buffer scale, whose
// buffers must be), the rest going to the margins on the right and below.
FatalBoxLayout LayOutFatalBox(const Scale& scale, const std::vector<std::string>& lines,
                              const TextMeasure& font, int unit = 1);

// The fatal-error box: the stop sign, the text and one OK button, which
// Return, Space, Esc, a click or the close box dismiss.
class FatalBox {
 public:
  FatalBox(const FatalBoxLayout& layout, std::vector<std::string> lines)
      : layout_(layout), lines_(std::move(lines)) {}

  const FatalBoxLayout& layout() const noexcept { return layout_; }
  bool dismissed() const noexcept { return dismissed_; }

  // Everything but the OK button, which paints itself.
  void Paint(Painter& painter) const;
  void OnKey(Key key) noexcept;
  void OnOkClicked() noexcept { dismissed_ = true; }
  void OnCloseRequest() noexcept { dismissed_ = true; }

 private:
  FatalBoxLayout layout_;
  std::vector<std::string> lines_;
  bool dismissed_ = false;
};

}  // namespace veskaro::drawn
