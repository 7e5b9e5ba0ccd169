#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ui/wayland/wayland_connection.h"
#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_shm_buffer.h"
#include "ui/window_description.h"

namespace veskaro::wayland {

// The pointer's pictures: the program's hand and the cursor theme's arrow
// (XCURSOR_THEME, XCURSOR_SIZE), shown on the seat's device over the
// window, the mouse or a pen: each device has surfaces of its own, since
// the protocol lets a pen's picture be no other's.
class PointerShapes {
 public:
  explicit PointerShapes(const Connection& connection);

  // Both at the window's integer scale (at a fractional one, the next
  // integer above: a pointer's surface has no viewport): the program's
  // hand 32 logical pixels square, from the largest of its pictures that
  // fits that a whole number of times; the theme's arrow at its size
  // times the scale, at that buffer scale.
  void SetScale(int scale);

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
  Image MakeHand(int scale);
  Image MakeArrow(int scale);
  Owned<wl_surface> SurfaceOf(const Image& image);
  Shown& ShownOn(std::uint64_t device);

  const Connection& connection_;
  int scale_ = 1;
  Image hand_, arrow_;
  std::vector<Shown> devices_;
};

}  // namespace veskaro::wayland
