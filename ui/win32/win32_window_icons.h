#pragma once

#include <windows.h>

#include "ui/scale.h"
#include "ui/win32/win32_dpi.h"
#include "ui/win32/win32_handles.h"

namespace veskaro::win32 {

// The main window's small and big icons, made from the program's icon group
// at the sizes that the window's DPI asks for.
class WindowIcons {
 public:
  explicit WindowIcons(HINSTANCE instance) noexcept : instance_(instance) {}

  // Gives `window` the icons for `scale`; those it had before are released.
  void Apply(HWND window, const Dpi& dpi, const Scale& scale) noexcept;
  void reset() noexcept;

 private:
  HINSTANCE instance_;
  UniqueIcon small_;
  UniqueIcon big_;
};

}  // namespace veskaro::win32
