#pragma once

#include <memory>
#include <optional>

#include "recorder/geometry.h"
#include "ui/double_click.h"
#include "ui/drawn/form.h"
#include "ui/drawn/push_button.h"
#include "ui/event_dispatcher.h"
#include "ui/scale.h"
#include "ui/wayland/wayland_canvas.h"
#include "ui/wayland/wayland_connection.h"
#include "ui/wayland/wayland_frame.h"
#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_pointer_shapes.h"
#include "ui/wayland/wayland_seat.h"
#include "ui/wayland/wayland_toplevel.h"
#include "ui/window_description.h"

namespace veskaro::wayland {

// The main window and its controls as built from the description, drawn
// into one surface. It turns the seat's input into the events of the
// control it concerns and raises them, the buttons' and the focus's through
// the drawn form; the dispatcher decides what reaches the recorder. Places
// are device pixels here; events carry logical ones.
class Form final : public InputSink, private drawn::ButtonSurface {
 public:
  // Null when the window cannot be made. `text` is the desktop's text
  // factor, as a scale.
  static std::unique_ptr<Form> Create(const Connection& connection,
                                      EventDispatcher& events,
                                      const Scale& text = Scale{});
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // The window is mapped early, for a quick first frame; it counts as shown
  // from here on.
  void Show() {
    showAsked_ = true;
    window_->Map();
  }
  // Takes the compositor's close request as the close box's, and lays the
  // window out again first if the window took other scales; raises Shown
  // once the window is, and SizeChanged after the compositor changed its
  // size.
  void Present();
  // The desktop's text factor changed: laid out again at the next frame.
  void SetTextScale(const Scale& text) noexcept { window_->SetTextScale(text); }
  // The desktop's pointer changed: shown at once.
  void SetCursor(const portal::CursorChoice& cursor);
  Canvas& canvas() noexcept { return *canvas_; }
  Toplevel& window() noexcept { return *window_; }
  // Closed by the user: the window records are to go.
  bool closed() const noexcept { return form_.closed(); }
  ControlId focused() const noexcept { return form_.focused(); }
  // The active window, as the compositor's configure says. Quirk: the focus
  // marks follow the keyboard instead, which sway takes away and gives back
  // whenever a virtual keyboard comes or goes: a screen reader would hear
  // the window deactivated and activated at every such turn.
  bool active() const noexcept { return window_->activated(); }
  // The client area, logical pixels.
  const Rect& size() const noexcept { return size_; }

  // InputSink
  void PointerEntered() override { shapes_.Forget(); }
  void PointerAt(wl_fixed_t x, wl_fixed_t y) override;
  void PointerLeft() override;
  void PointerButton(std::uint32_t button, bool pressed, std::uint32_t time) override;
  void PointerCancelled() override;
  void PointerWheel() override;
  void KeyPressed(const KeyInput& key) override;
  void KeyReleased(const KeyInput& key) override;
  void KeyboardFocus(bool focused) override;

 private:
  Form(const Connection& connection, EventDispatcher& events, const Rect& size,
       const WindowScales& scales, std::unique_ptr<Toplevel> window);
  // Everything at `scale_`: the font, the canvas over the picture, the
  // buttons, each painted.
  void LayOut();
  // At the window's new `scales`, the drawing kept.
  void Rescale(const WindowScales& scales);
  void PaintButton(ControlId id, const Rect& place,
                   const drawn::PushButton& button) override;
  // The pointer's place in the canvas's logical pixels, if it is over it.
  std::optional<Point> OnCanvas() const;
  void OnLeftPress(std::uint32_t time);
  // A release, or with `cancelled` the end of a press that has none.
  void OnLeftRelease(bool cancelled);
  // Where it was raised, if the pointer is over the canvas.
  std::optional<Point> RaiseOnCanvas(Event event);
  // The declared pointer of the control under the pointer; the arrow
  // elsewhere.
  PointerShape ShapeAtPointer() const;
  // Shown and SizeChanged, as the window's state says.
  void RaiseWindowEvents();
  // The window's own title bar, or none, as the compositor wants.
  void ShowFrame(bool wanted);
  // The pointer's picture again, where it is, after the pictures changed.
  void ShowPointerAgain();

  const Connection& connection_;
  EventDispatcher& events_;
  const Rect size_;  // the client area, logical pixels
  Scale scale_;      // the window's, both scales in one
  const WindowDescription& description_ = kWindowDescription;
  std::unique_ptr<Toplevel> window_;
  double textPixels_ = 0;
  Owned<cairo_font_face_t> font_;
  std::unique_ptr<Canvas> canvas_;
  drawn::Form form_;
  Seat& seat_;
  PointerShapes shapes_;
  // After the window and the shapes, which it uses.
  std::unique_ptr<Frame> frame_;
  DoubleClickDetector doubleClicks_;
  // The pointer in the window's logical pixels, while it is over it.
  std::optional<Point> pointer_;
  // While a press that began a stroke on the canvas is held: the last
  // place on the canvas it was raised at.
  std::optional<Point> stroke_;
  bool showAsked_ = false, shownRaised_ = false;
};

}  // namespace veskaro::wayland
