#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/scale.h"
#include "ui/wayland/wayland_connection.h"
#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_surface_scale.h"
#include "ui/window_description.h"

namespace veskaro::wayland {

// The scales a surface is to have, as the compositor and the desktop say:
// the compositor's preferred fractional scale where it offers one, else
// the largest integer scale among the outputs the surface is on (1 before
// either is known), with the desktop's text factor. Each change is handed
// out once, whether or not it can be had. Where the compositor offers
// fractional scales the surface shows its buffer, of any size, through a
// viewport at its logical size, at buffer scale 1; elsewhere at the
// integer scale.
class ScaleWatcher {
 public:
  // `scales` are those the surface has to begin with.
  ScaleWatcher(const Connection& connection, wl_surface* surface,
               const WindowScales& scales);
  ScaleWatcher(const ScaleWatcher&) = delete;
  ScaleWatcher& operator=(const ScaleWatcher&) = delete;

  void SetText(const Scale& text) noexcept { text_ = text; }
  // The output's scale the compositor wants now.
  Scale output() const noexcept;
  // The scales wanted, once for each change from those handed out last.
  std::optional<WindowScales> TakeChange() noexcept;
  // Shows a buffer for a surface of `size` (surface pixels) at `scales`,
  // from the next commit on, which is to bring the buffer.
  void Fit(const Rect& size, const WindowScales& scales) noexcept;

 private:
  static const wl_surface_listener kOutputListener;
  static const wp_fractional_scale_v1_listener kFractionalListener;

  const Outputs& outputs_;
  wl_surface* const surface_;
  std::vector<const wl_output*> on_;  // the outputs the surface is on
  Owned<wp_viewport> viewport_;
  Owned<wp_fractional_scale_v1> fractional_;
  std::optional<std::uint32_t> preferred120_;
  Scale text_;
  WindowScales handed_;  // the last handed out, or begun with
};

}  // namespace veskaro::wayland
