#pragma once

#include <windows.h>

#include <array>
#include <optional>

#include "ui/event_dispatcher.h"
#include "ui/focus.h"
#include "ui/key_action.h"
#include "ui/scale.h"
#include "ui/win32/win32_canvas.h"
#include "ui/win32/win32_caption_font.h"
#include "ui/win32/win32_dpi.h"
#include "ui/win32/win32_handles.h"
#include "ui/win32/win32_timer_window.h"
#include "ui/win32/win32_window_icons.h"
#include "ui/window_description.h"

namespace veskaro::win32 {

struct WindowClasses;

// The main window and its four controls, built from the description and
// laid out at the window's DPI: the X11 backend's Form in its role. Its
// window procedure raises the window's and the buttons' events; the
// InputFilter raises the input that must come before dispatch.
class Form final : public KeyActionTarget {
 public:
  Form(HINSTANCE instance, const WindowClasses& classes, const Dpi& dpi,
       WindowIcons& icons, EventDispatcher& events,
       const WindowDescription& description = kWindowDescription) noexcept;
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // The hidden window with its controls; false when any of them fails.
  bool Create();
  void Show() noexcept;

  Canvas& canvas() noexcept { return canvas_; }
  TimerWindow& timer() noexcept { return timer_; }
  HWND window() const noexcept { return window_.get(); }
  // The control that `window` is, if it is one of ours.
  std::optional<ControlId> ControlOf(HWND window) const noexcept;
  // The key actions, which the InputFilter carries out on the form.
  void StepFocus(bool backwards) override;
  void RequestClose() override;
  // Clicks the button, as Return does the default one.
  void Click(ControlId id) override;
  // Raises LostFocus and GotFocus when the control with the keyboard focus
  // is another than at the last look: the buttons take it on their own.
  void NoteFocus();

  void Attach(HWND window) noexcept { window_ = UniqueWindow(window); }
  void Detach() noexcept { window_.Forget(); }
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);

 private:
  bool CreateWindowItself();
  bool CreateControl(std::size_t index);
  bool CreateButton(std::size_t index);
  SIZE OuterSize(const Scale& scale) const noexcept;
  void PlaceWindow() noexcept;
  void LayOutControls() noexcept;
  void SetFonts(CaptionFont font) noexcept;
  void StackAndShowControls() noexcept;
  HWND ControlWindow(ControlId id) const noexcept;

  LRESULT OnCommand(WPARAM w, LPARAM l);
  LRESULT OnActivate(WPARAM w, LPARAM l);
  LRESULT OnSetFocus();
  LRESULT OnDpiChanged(WPARAM w, LPARAM l);
  LRESULT OnNcDestroy(WPARAM w, LPARAM l);
  LRESULT Raise(Event event, UINT message, WPARAM w, LPARAM l);

  HINSTANCE instance_;
  const WindowClasses& classes_;
  const Dpi& dpi_;
  WindowIcons& icons_;
  EventDispatcher& events_;
  const WindowDescription& description_;
  Scale scale_;
  CaptionFont font_;
  FocusTracker focus_;
  std::optional<ControlId> focusRaised_;  // the last to raise GotFocus
  TimerWindow timer_;
  Canvas canvas_;
  // The controls' windows in declaration order; the buttons are owned here,
  // the canvas and the timer by their objects.
  std::array<HWND, 4> controls_{};
  std::array<UniqueWindow, 4> buttons_;
  UniqueWindow window_;  // last: destroyed first, while the rest still stands
};

}  // namespace veskaro::win32
