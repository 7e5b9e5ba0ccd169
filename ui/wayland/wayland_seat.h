#pragma once

#include <cstdint>
#include <optional>

#include "ui/keys.h"
#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_inbox.h"
#include "ui/wayland/wayland_keyboard.h"

namespace veskaro::wayland {

// A key as the seat reports it: what the program makes of it, and what
// those who hear keys before it need besides.
struct KeyInput {
  Key key;
  std::int32_t modifiers;  // KeyState bits
  bool types;              // it types a character
  std::uint32_t code;      // evdev's
  std::uint32_t time;      // the compositor's milliseconds
};

// Where the seat hands its input, for the main window's surface only.
// Pointer positions are the surface's logical pixels with fractions,
// in 256ths (wl_fixed_t).
class InputSink {
 public:
  // Before the first position: the pointer's picture is to be set again.
  virtual void PointerEntered() = 0;
  virtual void PointerAt(wl_fixed_t x, wl_fixed_t y) = 0;
  virtual void PointerLeft() = 0;
  virtual void PointerButton(std::uint32_t button, bool pressed, std::uint32_t time) = 0;
  virtual void PointerWheel() = 0;
  virtual void KeyPressed(const KeyInput& key) = 0;
  virtual void KeyReleased(const KeyInput& key) = 0;
  virtual void KeyboardFocus(bool focused) = 0;

 protected:
  ~InputSink() = default;
};

// The seat's pointer and keyboard, while it has them. It listens from the
// moment the seat is bound, since the seat tells its devices once, at once;
// input reaches a sink only once one is attached with its surface.
class Seat {
 public:
  // The pointer's and the keyboard's events come through `inbox`.
  Seat(wl_seat* seat, Inbox& inbox);
  Seat(const Seat&) = delete;
  Seat& operator=(const Seat&) = delete;

  void Attach(wl_surface* surface, InputSink* sink) noexcept;
  // The own frame, a surface of its own, of `window` while that is the
  // attached one: the main window's, coming or going under the error box,
  // neither takes the input nor drops the box's.
  void AttachFrame(wl_surface* window, wl_surface* surface, InputSink* sink) noexcept {
    if (window != surface_) return;
    frameSurface_ = surface;
    frameSink_ = sink;
  }
  void DetachFrame(wl_surface* surface) noexcept {
    if (surface != frameSurface_) return;
    frameSurface_ = nullptr;
    frameSink_ = nullptr;
  }
  wl_seat* seat() const noexcept { return seat_; }
  // The serial of the last button press, which a move needs.
  std::uint32_t lastPress() const noexcept { return lastPress_; }
  // The pointer's picture while it is over the attached surface; whether
  // it was set.
  bool SetCursor(wl_surface* picture, int hotX, int hotY) noexcept;
  // Keyboard modifiers for the pointer's events.
  std::int32_t modifiers() const { return keyboard_.modifiers(); }
  const Keyboard& keyboard() const noexcept { return keyboard_; }

  // Nanoseconds from `now` (the monotonic clock's) until the key held
  // down presses again, as the compositor's repeat rate and delay say; -1
  // when none does.
  std::int64_t RepeatDueIn(std::int64_t now) const noexcept;
  // Presses the key held down again, if that is due by `now`: once, however
  // late, the next one an interval later.
  void Repeat(std::int64_t now);

 private:
  void OnCapabilities(std::uint32_t capabilities);
  void OnKey(std::uint32_t code, std::uint32_t time, bool pressed);
  // The sink while the device is on the attached surface; else null.
  InputSink* Over(wl_surface* surface) const noexcept {
    if (surface == nullptr) return nullptr;
    if (surface == surface_) return sink_;
    return surface == frameSurface_ ? frameSink_ : nullptr;
  }

  static const wl_seat_listener kSeatListener;
  static const wl_pointer_listener kPointerListener;
  static const wl_keyboard_listener kKeyboardListener;

  wl_seat* seat_;
  Inbox& inbox_;
  wl_surface* surface_ = nullptr;
  InputSink* sink_ = nullptr;
  wl_surface* frameSurface_ = nullptr;
  InputSink* frameSink_ = nullptr;
  std::uint32_t lastPress_ = 0;
  Keyboard keyboard_;
  wl_surface* pointerOn_ = nullptr;
  std::uint32_t pointerEntered_ = 0;  // the serial set_cursor needs
  wl_surface* keyboardOn_ = nullptr;
  // The key that repeats while held: its code, the compositor's time of its
  // last press, real or repeated, and when the next is due (monotonic ns).
  struct Held {
    std::uint32_t code, time;
    std::int64_t due;
  };
  std::optional<Held> held_;
  std::int32_t repeatRate_ = 0, repeatDelay_ = 0;  // per second, ms; 0: none
  Owned<wl_pointer> pointer_;
  Owned<wl_keyboard> keyboardProxy_;
};

}  // namespace veskaro::wayland
