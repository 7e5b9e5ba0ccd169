/*
 * Follows the outputs a surface enters and leaves and, where the compositor has the
 * fractional-scale manager, its preferred scale. output() combines both through SurfaceScale,
 * TakeChange compares the result with the scales last handed out, and Fit sets either a viewport
 * destination or an integer buffer scale for the next commit.
 */
#include "ui/wayland/wayland_scale_watcher.h"

#include <algorithm>

namespace veskaro::wayland {

const wl_surface_listener ScaleWatcher::kOutputListener = {
    .enter =
        [](void* data, wl_surface*, wl_output* output) {
          static_cast<ScaleWatcher*>(data)->on_.push_back(output);
        },
    .leave =
        [](void* data, wl_surface*, wl_output* output) {
          // Erases every copy of the output, so a repeated enter is undone by one leave.
          std::erase(static_cast<ScaleWatcher*>(data)->on_, output);
        },
};

const wp_fractional_scale_v1_listener ScaleWatcher::kFractionalListener = {
    .preferred_scale =
        [](void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
          // The protocol gives the scale in 120ths: 180 means 1.5.
          static_cast<ScaleWatcher*>(data)->preferred120_ = scale;
        },
};

ScaleWatcher::ScaleWatcher(const Connection& connection, wl_surface* surface,
                           const WindowScales& scales)
    : outputs_(connection.outputs()),
      surface_(surface),
      text_(scales.text),
      handed_(scales) {
  wl_surface_add_listener(surface, &kOutputListener, this);
  if (connection.fractionalScales() == nullptr) return;
  viewport_.reset(wp_viewporter_get_viewport(connection.viewporter(), surface));
  fractional_.reset(wp_fractional_scale_manager_v1_get_fractional_scale(
      connection.fractionalScales(), surface));
  wp_fractional_scale_v1_add_listener(fractional_.get(), &kFractionalListener, this);
}

Scale ScaleWatcher::output() const noexcept {
  int scale = 1;
  // Starts at 1, so with no output known the integer scale is 1; on outputs of scale 1 and 2 it is
  // 2.
  for (const wl_output* output : on_) scale = std::max(scale, outputs_.ScaleOf(output));
  return SurfaceScale(preferred120_, scale);
}

std::optional<WindowScales> ScaleWatcher::TakeChange() noexcept {
  const WindowScales wanted{output(), text_};
  if (wanted == handed_) return std::nullopt;
  // Stored before returning, so a second call with nothing changed gets nullopt.
  handed_ = wanted;
  return wanted;
}

// With a viewport the buffer scale stays 1, also at an integer scale.
void ScaleWatcher::Fit(const Rect& size, const WindowScales& scales) noexcept {
  if (viewport_) {
    wp_viewport_set_destination(viewport_.get(), size.width, size.height);
  } else {
    wl_surface_set_buffer_scale(surface_, CeilingScale(scales.output));
  }
}

}  // namespace veskaro::wayland
