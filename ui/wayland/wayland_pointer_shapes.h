#pragma once

#include <memory>
#include <optional>

#include "ui/linux/portal/desktop_settings.h"
#include "ui/wayland/wayland_connection.h"
#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_shm_buffer.h"
#include "ui/wayland/wayland_surface_scale.h"
#include "ui/window_description.h"

namespace veskaro::wayland {

// The pointer's pictures: the program's hand and the cursor theme's arrow,
// each on a surface of its own, shown on the seat's pointer while it is
// over the window, at the desktop's pointer size and theme and at the
// window's scales: drawn at the exact device size of their surface at the
// integer scale at or above the output's.
class PointerShapes {
 public:
  explicit PointerShapes(const Connection& connection);

  void SetScales(const WindowScales& scales);
  // The arrow at the cursor's size, the hand at that or its own 32 logical
  // pixels, whichever is larger; the arrow from the cursor's theme.
  void SetCursor(const portal::CursorChoice& cursor);

  // Shows `shape` unless it shows already; after the pointer enters the
  // window, whatever showed before is forgotten.
  void Show(Seat& seat, PointerShape shape);
  void Forget() noexcept { shown_.reset(); }

 private:
  struct Picture {
    std::unique_ptr<ShmBuffer> buffer;
    Owned<wl_surface> surface;
    int hotX = 0, hotY = 0;  // surface pixels
  };
  void Remake();
  Picture MakeHand() const;
  Picture MakeArrow() const;
  // A surface showing `buffer`.
  Picture Wrap(std::unique_ptr<ShmBuffer> buffer) const;
  // Device pixels over surface ones: the integer scale at or above the
  // output's.
  Scale DeviceScale() const noexcept;

  const Connection& connection_;
  WindowScales scales_;
  portal::CursorChoice cursor_;
  Picture hand_, arrow_;
  bool stale_ = true;  // the pictures are for other scales or another pointer
  std::optional<PointerShape> shown_;
};

}  // namespace veskaro::wayland
