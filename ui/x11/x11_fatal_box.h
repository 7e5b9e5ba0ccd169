#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/drawn/fatal_box.h"
#include "ui/scale.h"
#include "ui/x11/x11_button.h"
#include "ui/x11/x11_connection.h"
#include "ui/x11/x11_handles.h"
#include "ui/x11/x11_painter.h"
#include "ui/x11/x11_palette.h"
#include "ui/x11/x11_text.h"
#include "ui/x11/x11_xlib.h"

namespace veskaro::x11 {

// The drawn fatal-error box in a window of its own, laid out at the
// desktop's scale, with its OK button in a child window.
class FatalBox {
 public:
  FatalBox(const Connection& connection, Palette& palette, const Scale& scale,
           std::string_view caption, std::string_view text);

  bool dismissed() const noexcept { return box_.dismissed(); }
  bool Owns(Window window) const noexcept;
  void Dispatch(XEvent& event);

 private:
  void OnMapped();

  const Connection& connection_;
  FontOwner font_;
  TextColour colour_;
  drawn::FatalBox box_;
  WindowOwner window_;
  Painter painter_;
  PushButton ok_;
};

// Shows the box until it is dismissed. Meanwhile every other event goes to
// `behind`, which repaints and takes no input.
void RunFatalBox(const Connection& connection, Palette& palette, const Scale& scale,
                 std::string_view caption, std::string_view text,
                 const std::function<void(XEvent&)>& behind);

}  // namespace veskaro::x11
