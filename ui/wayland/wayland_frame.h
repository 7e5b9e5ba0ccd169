#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "ui/drawn/title_bar.h"
#include "ui/wayland/wayland_buffer_chain.h"
#include "ui/wayland/wayland_connection.h"
#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_pointer_shapes.h"
#include "ui/wayland/wayland_seat.h"
#include "ui/wayland/wayland_surface_scale.h"
#include "ui/wayland/wayland_toplevel.h"

namespace veskaro::wayland {

// The window's own frame where the compositor draws none: a title bar on a
// subsurface just above the content, so that the content's surface keeps
// its coordinates, drawn at the window's scales as the content is (through
// a viewport at a fractional one). It takes the pointer while the pointer is over it:
// a press on the caption lets the compositor move the window, a right
// press there, or a finger held still, opens the compositor's window menu,
// a click on the close box closes it.
class Frame final : public InputSink {
 public:
  // The bar's height in logical pixels.
  static constexpr int kHeight = drawn::TitleBar::kHeight;

  // Null when the compositor offers no subsurfaces or the buffers cannot
  // be had. `width` is the content's, in logical pixels.
  static std::unique_ptr<Frame> Create(const Connection& connection, Toplevel& window,
                                       PointerShapes& shapes, int width,
                                       std::string_view title, const WindowScales& scales,
                                       std::function<void()> close);
  ~Frame();
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  // At `scales`; kept as it was when it cannot be had.
  void SetScales(const WindowScales& scales);
  // Its height in the window's surface pixels, at the text factor.
  int height() const noexcept { return scales_.text.ToDevice(kHeight); }
  void SetActive(bool active);
  // Shows the bar's last picture once the compositor lets a buffer go.
  void Present();

  // InputSink: the bar's own surface's input.
  void PointerEntered() override;
  void PointerAt(wl_fixed_t x, wl_fixed_t y) override;
  void PointerLeft() override;
  void PointerButton(std::uint32_t button, bool pressed, std::uint32_t time) override;
  void PointerCancelled() override;
  void PointerHeld() override;
  void PointerWheel() override {}
  void KeyPressed(const KeyInput&) override {}
  void KeyReleased(const KeyInput&) override {}
  void KeyboardFocus(bool) override {}

 private:
  Frame(const Connection& connection, Toplevel& window, PointerShapes& shapes, int width,
        std::string_view title, std::function<void()> close);
  bool MakeBuffers(const WindowScales& scales);
  // The surface's size and place for the scales made last.
  void Place();
  // The scale of its buffer's pixels over the surface's.
  Scale DeviceScale() const noexcept;
  void Apply(drawn::BarChange change);

  Seat& seat_;
  Toplevel& window_;
  PointerShapes& shapes_;
  const int width_;  // logical pixels
  const std::string_view title_;
  std::function<void()> close_;
  WindowScales scales_;
  Rect device_{};  // the buffers' size
  bool active_ = false;
  drawn::TitleBar bar_;
  Owned<cairo_font_face_t> font_;
  double textPixels_ = 0;
  BufferChain chain_;
  // The pointer in the bar's device pixels, while it is over it, and in
  // its surface's.
  int x_ = -1, y_ = -1;
  wl_fixed_t surfaceX_ = 0, surfaceY_ = 0;
  // Where a finger came down on the caption, in its surface's pixels, while
  // it may still become a long press.
  std::optional<std::pair<int, int>> held_;
  wp_viewporter* viewporter_;
  Owned<wl_surface> surface_;
  Owned<wl_subsurface> subsurface_;
  Owned<wp_viewport> viewport_;
};

}  // namespace veskaro::wayland
