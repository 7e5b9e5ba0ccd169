#include "ui/win32/win32_caption_font.h"

#include <cstdlib>

namespace veskaro::win32 {

namespace {

// The default GUI font is 8 points: 11 pixels high at 96 DPI.
constexpr std::int32_t kGuiFontPixels = 11;

HFONT Stock() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

}  // namespace

CaptionFont::CaptionFont(const Scale& scale) noexcept {
  LOGFONTW font{};
  if (GetObjectW(Stock(), sizeof font, &font) != sizeof font) return;
  const LONG height = scale.ToDevice(kGuiFontPixels);
  if (std::labs(font.lfHeight) == height) return;
  // Negative: the height of the characters, without the leading above them.
  font.lfHeight = -height;
  font.lfWidth = 0;
  own_ = Font(CreateFontIndirectW(&font));
}

HFONT CaptionFont::get() const noexcept { return own_ ? own_.get() : Stock(); }

}  // namespace veskaro::win32
