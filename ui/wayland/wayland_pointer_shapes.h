#pragma once

#include <memory>
#include <optional>

#include "ui/wayland/wayland_connection.h"
#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_shm_buffer.h"
#include "ui/window_description.h"

namespace veskaro::wayland {

// The pointer's pictures: the program's hand and the cursor theme's arrow
// (XCURSOR_THEME, XCURSOR_SIZE), each on a surface of its own, shown on
// the seat's pointer while it is over the window.
class PointerShapes {
 public:
  explicit PointerShapes(const Connection& connection);

  // Both at the window's integer scale (at a fractional one, the next
  // integer above: a pointer's surface has no viewport): the program's
  // hand 32 logical pixels square, from the largest of its pictures that
  // fits that a whole number of times; the theme's arrow at its size
  // times the scale, at that buffer scale.
  void SetScale(int scale);

  // Shows `shape` unless it shows already; after the pointer enters the
  // window, whatever showed before is forgotten.
  void Show(Seat& seat, PointerShape shape);
  void Forget() noexcept { shown_.reset(); }

 private:
  struct Picture {
    Owned<wl_surface> surface;
    int hotX = 0, hotY = 0;
  };
  Picture MakeHand(int scale);
  Picture MakeArrow(int scale);

  const Connection& connection_;
  int scale_ = 1;
  std::unique_ptr<ShmBuffer> handBuffer_;
  std::unique_ptr<ShmBuffer> arrowBuffer_;
  Picture hand_, arrow_;
  std::optional<PointerShape> shown_;
};

}  // namespace veskaro::wayland
