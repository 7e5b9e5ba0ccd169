#pragma once

#include "ui/linux/accessible/accessibility.h"
#include "ui/wayland/wayland_form.h"
#include "ui/wayland/wayland_seat.h"

namespace veskaro::wayland {

// The form as assistive technologies see it. Wayland tells no window its
// place on the screen: the window stands at 0,0, and the controls' places
// are within it, in its surface's pixels.
class AccessibleForm final : public accessible::AccessibleWindow {
 public:
  explicit AccessibleForm(const Form& form) : form_(form) {}

  ControlId focused() const override { return form_.focused(); }
  bool active() const override { return form_.active(); }
  bool Extents(ControlId id, VeskaroAccessibleBox& box) const override;

 private:
  const Form& form_;
};

// Between the seat and the form while assistive technologies listen: they
// hear every key first, and a key one of them consumes goes no further;
// after each input the focus and activation it left are noted, so that
// every step is announced. A closed window's keys reach nobody, as on X11,
// where the window is gone by then.
class AccessibleInput final : public InputSink {
 public:
  AccessibleInput(Form& form, const Keyboard& keyboard,
                  accessible::Accessibility& accessibility)
      : form_(form), keyboard_(keyboard), accessibility_(accessibility) {}

  void PointerEntered() override { After(&InputSink::PointerEntered); }
  void PointerAt(wl_fixed_t x, wl_fixed_t y) override {
    After(&InputSink::PointerAt, x, y);
  }
  void PointerLeft() override { After(&InputSink::PointerLeft); }
  void PointerButton(std::uint32_t button, bool pressed, std::uint32_t time) override {
    After(&InputSink::PointerButton, button, pressed, time);
  }
  void PointerCancelled() override { After(&InputSink::PointerCancelled); }
  void PointerWheel() override { After(&InputSink::PointerWheel); }
  void KeyPressed(const KeyInput& key) override {
    if (!form_.closed() && !Consumed(key, true)) After(&InputSink::KeyPressed, key);
  }
  void KeyReleased(const KeyInput& key) override {
    if (!form_.closed() && !Consumed(key, false)) After(&InputSink::KeyReleased, key);
  }
  void KeyboardFocus(bool focused) override { After(&InputSink::KeyboardFocus, focused); }

 private:
  template <typename... Parameters, typename... Arguments>
  void After(void (InputSink::*handler)(Parameters...), Arguments&&... arguments) {
    (static_cast<InputSink&>(form_).*handler)(std::forward<Arguments>(arguments)...);
    accessibility_.Observe();
  }
  bool Consumed(const KeyInput& key, bool pressed);

  Form& form_;
  const Keyboard& keyboard_;
  accessible::Accessibility& accessibility_;
};

// Whether the desktop asks its programs for accessibility: the session
// bus's accessibility status says so (Wayland has no root window to name
// the bus on). NO_AT_BRIDGE=1 turns it off, as for programs of other
// toolkits.
bool DesktopWantsAccessibility();

}  // namespace veskaro::wayland
