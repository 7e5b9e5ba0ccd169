#pragma once

#include <optional>
#include <vector>

#include "ui/drawn/form.h"
#include "ui/event_dispatcher.h"
#include "ui/start_position.h"
#include "ui/window_description.h"
#include "ui/x11/x11_button.h"
#include "ui/x11/x11_canvas.h"
#include "ui/x11/x11_connection.h"
#include "ui/x11/x11_main_window.h"
#include "ui/x11/x11_resources.h"
#include "ui/x11/x11_xlib.h"
#include "ui/x11/x11_xsettings.h"

namespace veskaro::x11 {

// The main window and its controls as built from the description. It turns
// each X event into the events of the control it concerns and raises them,
// the buttons' and the focus's through the drawn form; the dispatcher
// decides what reaches the recorder. Places and pointer positions are device
// pixels here; events carry logical ones.
class Form final : private drawn::ButtonSurface {
 public:
  Form(const Connection& connection, Resources& resources, EventDispatcher& events,
       const DesktopSettings& desktop);

  void Dispatch(XEvent& event);
  // While the fatal box is up: repaints and activation, no input.
  void DispatchBehindBox(XEvent& event);
  void Repaint(const XExposeEvent& exposed);
  void Show();
  // Each window's declared pointer. The windows start without one, so that
  // the first paint does not wait for the pointers to be made.
  void ShowPointers(Resources& resources);

  Canvas& canvas() noexcept { return canvas_; }
  // What assistive technologies are shown: the control with the keyboard
  // focus, whether the window is active, and each control's window.
  ControlId focused() const noexcept { return form_.focused(); }
  bool active() const noexcept { return form_.active(); }
  Window WindowOf(ControlId id) const noexcept;
  // Closed by the user or destroyed: the window records are to go.
  bool closed() const noexcept { return form_.closed(); }

 private:
  struct ButtonSlot {
    ControlId id;
    ButtonWindow window;
  };

  const ButtonSlot* ButtonOf(Window window) const noexcept;
  void PaintButton(ControlId id, const Rect& place,
                   const drawn::PushButton& button) override;
  void OnPress(const XButtonEvent& event);
  void OnRelease(const XButtonEvent& event);
  void OnMotion(XMotionEvent& event);
  void OnCrossing(const XCrossingEvent& event);
  void OnCanvasPointer(Event event, int x, int y, unsigned state);
  void OnKeyPress(XKeyEvent& event);
  void OnKeyRelease(XKeyEvent& event);
  void OnFocusChange(const XFocusChangeEvent& event);
  void OnMapped(const XMapEvent& event);
  void OnConfigured(const XConfigureEvent& event);
  void OnClientMessage(const XClientMessageEvent& message);
  void OnDestroyed(const XDestroyWindowEvent& event);
  void OnMappingChange(XMappingEvent& event);

  const Connection& connection_;
  EventDispatcher& events_;
  const Scale scale_;
  const WindowDescription& description_ = kWindowDescription;
  MainWindow main_;
  Canvas canvas_;
  std::vector<ButtonSlot> buttons_;
  drawn::Form form_;
  DoubleClickDetector doubleClicks_;
  bool managed_ = false;
  // The main window's place as last reported, in device pixels.
  std::optional<ScreenPoint> placedAt_;
};

}  // namespace veskaro::x11
