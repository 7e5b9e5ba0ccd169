#pragma once

#include <optional>

#include "ui/scale.h"
#include "ui/window_description.h"
#include "ui/window_look.h"
#include "ui/x11/x11_connection.h"
#include "ui/x11/x11_handles.h"
#include "ui/x11/x11_palette.h"
#include "ui/x11/x11_xlib.h"

namespace veskaro::x11 {

// The frame assumed until a window manager tells its own, at the scale.
constexpr FrameExtents AssumedFrame(const Scale& s) {
  return {s.ToDevice(kAssumedFrame.left), s.ToDevice(kAssumedFrame.right),
          s.ToDevice(kAssumedFrame.top), s.ToDevice(kAssumedFrame.bottom)};
}

// The top-level window: title, hints, icon, pointer, and a place that
// makes its outer rectangle the declared size at the desktop's scale, or as
// near as the frame lets it while the controls fit, at its start position.
class MainWindow {
 public:
  MainWindow(const Connection& connection, Palette& palette, const WindowDescription& d,
             const Scale& scale);

  Window window() const noexcept { return window_.get(); }

  // Sizes and places the window; call once every hint is set, before mapping.
  void Place();
  // Whether a window manager ran when the window was placed.
  bool managed() const noexcept { return managed_; }
  void Show();
  bool IsCloseRequest(const XClientMessageEvent& message) const noexcept;
  // A window manager may publish or change its frame later.
  void OnPropertyChange(const XPropertyEvent& change);

 private:
  void SetHints();
  void SetIcon();
  std::optional<FrameExtents> RequestFrameExtents();
  std::optional<FrameExtents> ReadFrameExtents() const;
  void Fit(const FrameExtents& frame);

  const Connection& connection_;
  const WindowDescription& description_;
  const Scale scale_;
  WindowOwner window_;
  bool managed_ = false;
  FrameExtents frame_;
};

}  // namespace veskaro::x11
