#pragma once

#include <optional>
#include <vector>

#include "recorder/geometry.h"
#include "ui/controls_extent.h"
#include "ui/drawn/push_button.h"
#include "ui/event_dispatcher.h"
#include "ui/focus.h"
#include "ui/key_action.h"
#include "ui/keys.h"
#include "ui/scale.h"
#include "ui/window_description.h"

namespace veskaro::drawn {

// Where a form's buttons are painted: each backend's own windows or picture.
class ButtonSurface {
 public:
  // `place` is the button's in the client area, device pixels.
  virtual void PaintButton(ControlId id, const Rect& place, const PushButton& button) = 0;

 protected:
  ~ButtonSurface() = default;
};

// The declared window's drawn buttons, keyboard focus, activation and
// close request, over whatever windows a backend makes of it: the backend
// turns its native input into these calls, and this raises the controls'
// events by one set of rules. Places are device pixels at the form's scale
// unless said otherwise; the pointer over the window is in logical pixels.
class Form final : private KeyActionTarget {
 public:
  Form(EventRaiser& events, ButtonSurface& surface, const Scale& scale,
       const WindowDescription& description = kWindowDescription);

  // The buttons at another scale, each painted again; what they hold and
  // the focus mark stay.
  void SetScale(const Scale& scale);
  void PaintButtons();
  void PaintButton(ControlId id);

  // The left button on a button, at `at` in the button's own device
  // pixels, for a backend that gives each button a window of its own.
  void ButtonPressed(ControlId id, Point at);
  void ButtonReleased(ControlId id, Point at);
  // The pointer entered or left the button, not as a grab moved it.
  void ButtonCrossed(ControlId id, bool inside);

  // The same for a backend that knows only where the pointer is over the
  // whole window. A pressed button holds the pointer until the release:
  // the pointer then goes to it alone (true), the rest of the window sees
  // nothing of it. Nothing (nullopt) where the pointer has left.
  bool PointerAt(std::optional<Point> at);
  // Whether a button took the left press at `at`.
  bool PressAt(Point at);
  // The release at `at`, or without one, the end of a press its device can
  // no longer release: the held button lets go unclicked. False when no
  // button was held.
  bool ReleaseHeld(std::optional<Point> at);
  bool holding() const noexcept { return Held() != nullptr; }
  // The button whose place holds `at`, logical pixels.
  std::optional<ControlId> ButtonAt(Point at) const noexcept;

  // A key as the key rules name it; `types` when it types a character.
  void KeyPressed(Key key, std::int32_t modifiers, bool types);
  void KeyReleased(Key key);
  // The window took or lost the keyboard: false when it already had.
  bool Activate(bool active);

  // The window mapped, and its size (device pixels) as the window system
  // last reported it.
  void Shown();
  void Resized(Extent size);

  // As the close box or Esc asks: the window is closed after CanClose.
  void RequestClose() override;
  // Another client destroyed the window.
  void Destroyed() noexcept { closed_ = true; }

  ControlId focused() const noexcept { return focus_.focused(); }
  bool active() const noexcept { return active_; }
  bool closed() const noexcept { return closed_; }

 private:
  struct ButtonSlot {
    ControlId id;
    Rect area;   // logical pixels
    Rect place;  // device pixels
    PushButton button;
    bool held = false, pointerInside = false;
  };

  ButtonSlot* SlotOf(ControlId id) noexcept;
  ButtonSlot* Held() noexcept;
  const ButtonSlot* Held() const noexcept;
  ButtonSlot* Focused() noexcept { return SlotOf(focus_.focused()); }
  // The pointer in the button's own device pixels.
  Point InButton(const ButtonSlot& slot, Point at) const noexcept;
  void Cross(ButtonSlot& slot, bool inside);
  void Apply(ButtonSlot& slot, ButtonChange change);
  void Repaint(const ButtonSlot& slot) {
    surface_.PaintButton(slot.id, slot.place, slot.button);
  }
  void MoveFocus(ControlId from);
  void ShowFocusMarks();
  void StepFocus(bool backwards) override;
  void Click(ControlId button) override;

  EventRaiser& events_;
  ButtonSurface& surface_;
  const WindowDescription& description_;
  Scale scale_;
  std::vector<ButtonSlot> buttons_;
  FocusTracker focus_;
  std::optional<Extent> size_;
  bool active_ = false;
  bool closed_ = false;
};

}  // namespace veskaro::drawn
