#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ui/linux/portal/desktop_settings.h"
#include "ui/wayland/wayland_connection.h"
#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_shm_buffer.h"
#include "ui/wayland/wayland_surface_scale.h"
#include "ui/window_description.h"

namespace veskaro::wayland {

// The pointer's pictures: the program's hand and the cursor theme's arrow,
// shown on the seat's device over the window, the mouse or a pen, at the
// desktop's pointer size and theme and at the window's scales: drawn at the
// exact device size of their surface at the integer scale at or above the
// output's. Each device has surfaces of its own, since the protocol lets a
// pen's picture be no other's.
class PointerShapes {
 public:
  explicit PointerShapes(const Connection& connection);

  void SetScales(const WindowScales& scales);
  // The arrow at the cursor's size, the hand at that or its own 32 logical
  // pixels, whichever is larger; the arrow from the cursor's theme.
  void SetCursor(const portal::CursorChoice& cursor);

  // Shows `shape` on the device over the window unless it shows already;
  // after a device enters the window, whatever showed before is forgotten.
  void Show(Seat& seat, PointerShape shape);
  void Forget() noexcept {
    for (Shown& device : devices_) device.shape.reset();
  }

 private:
  // A picture's pixels and hot spot, in the surface's logical pixels.
  struct Image {
    std::unique_ptr<ShmBuffer> buffer;
    int hotX = 0, hotY = 0;
  };
  // One device's surfaces, and what it shows.
  struct Shown {
    std::uint64_t device;
    Owned<wl_surface> hand, arrow;
    std::optional<PointerShape> shape;
  };
  void Remake();
  Image MakeHand() const;
  Image MakeArrow() const;
  Owned<wl_surface> SurfaceOf(const Image& image) const;
  Shown& ShownOn(std::uint64_t device);
  // Device pixels over surface ones: the integer scale at or above the
  // output's.
  Scale DeviceScale() const noexcept;

  const Connection& connection_;
  WindowScales scales_;
  portal::CursorChoice cursor_;
  Image hand_, arrow_;
  bool stale_ = true;  // the pictures are for other scales or another pointer
  std::vector<Shown> devices_;
};

}  // namespace veskaro::wayland
