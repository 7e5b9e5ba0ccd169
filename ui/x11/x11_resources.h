#pragma once

#include "ui/scale.h"
#include "ui/window_description.h"
#include "ui/x11/x11_connection.h"
#include "ui/x11/x11_handles.h"
#include "ui/x11/x11_palette.h"
#include "ui/x11/x11_text.h"
#include "ui/x11/x11_xlib.h"

namespace veskaro::x11 {

// What outlives the windows: colours, pointers, the caption font, each at
// the desktop's scale.
class Resources {
 public:
  Resources(const Connection& connection, const WindowDescription& description,
            const Scale& scale);

  Palette& palette() noexcept { return palette_; }
  // Made on first use: the arrow's theme lookup loads a library and asks
  // the server twice, which the first paint need not wait for.
  Cursor pointer(PointerShape shape);
  XftFont* captionFont() const noexcept { return captions_.get(); }
  const TextColour& text() const noexcept { return text_; }

 private:
  const Connection& connection_;
  Scale scale_;
  Palette palette_;
  CursorOwner hand_, arrow_;
  FontOwner captions_;
  TextColour text_;
};

}  // namespace veskaro::x11
