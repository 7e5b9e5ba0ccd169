#pragma once

#include <windows.h>

#include "ui/scale.h"
#include "ui/win32/win32_gdi.h"

namespace veskaro::win32 {

// The font of the buttons' captions and of the window: the default GUI font
// at the window's scale. Where the stock font already has that size, as at
// 96 DPI, it is the stock font itself.
class CaptionFont {
 public:
  CaptionFont() noexcept = default;
  explicit CaptionFont(const Scale& scale) noexcept;

  HFONT get() const noexcept;

 private:
  Font own_;
};

}  // namespace veskaro::win32
