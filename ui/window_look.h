#pragma once

#include <algorithm>
#include <string>

#include "ui/controls_extent.h"
#include "ui/window_description.h"

// What the backends that draw their own window (X11, Wayland) make of the
// declared one: the client size, the text size and the captions. Header
// only, so that the tests and the benchmark floors take the same numbers.
namespace veskaro {

struct FrameExtents {
  int left, right, top, bottom;
  friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

// The frame assumed where no window manager reports one (X11 before or
// without one, Wayland always), so that the client area sits where a framed
// window's would.
inline constexpr FrameExtents kAssumedFrame{3, 3, 22, 3};

// The client area the assumed frame leaves inside the declared outer size,
// never smaller than the controls need: 496 × 416 inside 502 × 441.
constexpr Extent ClientSize(const WindowDescription& d) {
  const Extent least = ControlsExtent(d);
  return {
      std::max(d.window.width - kAssumedFrame.left - kAssumedFrame.right, least.width),
      std::max(d.window.height - kAssumedFrame.top - kAssumedFrame.bottom, least.height)};
}

// The size at scale 1 of every text these backends draw: the captions, the
// title bar and the fatal box.
inline constexpr double kTextPixels = 12;

// Every caption's text in declaration order, for a font that covers them all.
inline std::string AllCaptions(const WindowDescription& d) {
  std::string text;
  for (const ControlEntry& c : d.controls) text += c.caption;
  return text;
}

}  // namespace veskaro
