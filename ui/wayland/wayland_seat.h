#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ui/keys.h"
#include "ui/long_press.h"
#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_inbox.h"
#include "ui/wayland/wayland_keyboard.h"
#include "ui/wayland/wayland_pointing.h"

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
// Mouse, finger and pen come as one pointer whose left button the first
// of them down holds. Pointer positions are the surface's logical pixels
// with fractions, in 256ths (wl_fixed_t).
class InputSink {
 public:
  // Before the first position: the pointer's picture is to be set again.
  virtual void PointerEntered() = 0;
  virtual void PointerAt(wl_fixed_t x, wl_fixed_t y) = 0;
  virtual void PointerLeft() = 0;
  virtual void PointerButton(std::uint32_t button, bool pressed, std::uint32_t time) = 0;
  // The left button's press ends where the pointer is, with no release:
  // its device can no longer deliver one.
  virtual void PointerCancelled() = 0;
  virtual void PointerWheel() = 0;
  // The left button's press is a finger's held still long enough: a long
  // press, where a right click would open a menu.
  virtual void PointerHeld() {}
  virtual void KeyPressed(const KeyInput& key) = 0;
  virtual void KeyReleased(const KeyInput& key) = 0;
  virtual void KeyboardFocus(bool focused) = 0;

 protected:
  ~InputSink() = default;
};

// The seat's pointer, keyboard, touch and tablets' tools, while it has
// them. It listens from the moment the seat is bound, since the seat tells
// its devices once, at once; input reaches a sink only once one is
// attached with its surface.
class Seat final : PointingSink {
 public:
  // The seat's, the pointer's and the keyboard's events come through
  // `inbox`; the touch's and the tablets' are on the loop's own queue.
  Seat(wl_seat* seat, Inbox& inbox);
  ~Seat();
  Seat(const Seat&) = delete;
  Seat& operator=(const Seat&) = delete;

  // Binds the compositor's tablets, where it offers them, through a
  // registry of the seat's own, on the loop's queue: they come with the next
  // events read, and the first round trip waits for none of them.
  void FindTablets(wl_display* display);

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
  // The serial of the last press, a button's, a finger's or a pen's,
  // which a move needs.
  std::uint32_t lastPress() const noexcept { return lastPress_; }
  // The device whose picture is to be set: its number, never another's,
  // or 0 when it has none (a finger) or none is over the window.
  std::uint64_t cursorDevice() const noexcept;
  // That device's picture while it is over the attached surface; whether
  // it was set. `picture` is that device's alone: a pen's is no other's.
  bool SetCursor(wl_surface* picture, int hotX, int hotY) noexcept;
  // The left button is a finger's whose press may still become a long
  // press: it has not gone beyond the slop, lifted or been held.
  bool holding() const noexcept { return hold_.waiting(); }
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
  // Nanoseconds from `now` until a finger's press becomes a long press; -1
  // when none may.
  std::int64_t HoldDueIn(std::int64_t now) const noexcept { return hold_.DueIn(now); }
  // Tells its surface's sink of a long press that is due by `now`.
  void Hold(std::int64_t now);
  // Everything the compositor sent so far has been handled: touch events
  // whose frame never came are taken as one, since mutter's remote-desktop
  // touchscreen ends none.
  void InputHandled() { pointing_.TouchFrame(); }

 private:
  struct Tool;
  struct Tablet;

  void OnCapabilities(std::uint32_t capabilities);
  void OnKey(std::uint32_t code, std::uint32_t time, bool pressed);
  void OnGlobal(wl_registry* registry, std::uint32_t name, const char* interface);
  void AddTablet(zwp_tablet_v2* tablet);
  void AddTool(zwp_tablet_tool_v2* tool);
  void RemoveTablet(Tablet* tablet);
  void RemoveTool(Tool* tool);
  // PointingSink: to the sink of the surface.
  void Entered(SurfaceKey surface) override;
  void At(SurfaceKey surface, Fixed x, Fixed y) override;
  void Left(SurfaceKey surface) override;
  void Button(SurfaceKey surface, std::uint32_t button, bool pressed, std::uint32_t time,
              std::uint32_t serial) override;
  void Cancelled(SurfaceKey surface) override;
  void Wheel(SurfaceKey surface) override;
  // The sink while the device is on the attached surface; else null.
  InputSink* Over(SurfaceKey surface) const noexcept {
    if (surface == nullptr) return nullptr;
    if (surface == surface_) return sink_;
    return surface == frameSurface_ ? frameSink_ : nullptr;
  }

  static const wl_seat_listener kSeatListener;
  static const wl_pointer_listener kPointerListener;
  static const wl_keyboard_listener kKeyboardListener;
  static const wl_touch_listener kTouchListener;
  static const wl_registry_listener kRegistryListener;
  static const zwp_tablet_seat_v2_listener kTabletSeatListener;
  static const zwp_tablet_v2_listener kTabletListener;
  static const zwp_tablet_tool_v2_listener kToolListener;

  wl_seat* seat_;
  Inbox& inbox_;
  wl_surface* surface_ = nullptr;
  InputSink* sink_ = nullptr;
  wl_surface* frameSurface_ = nullptr;
  InputSink* frameSink_ = nullptr;
  std::uint32_t lastPress_ = 0;
  // The last place heard of the pointing device, and a finger's press that
  // may become a long press, on its surface.
  Fixed atX_ = 0, atY_ = 0;
  LongPress hold_;
  SurfaceKey holdOn_ = nullptr;
  Keyboard keyboard_;
  Pointing pointing_{*this};
  std::uint64_t devices_ = 0;         // pointers and tools numbered so far
  std::uint64_t mouse_ = 0;           // the pointer object's number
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
  Owned<wl_touch> touch_;
  Owned<wl_registry> registry_;
  Owned<zwp_tablet_manager_v2> tabletManager_;
  Owned<zwp_tablet_seat_v2> tabletSeat_;
  std::vector<std::unique_ptr<Tablet>> tablets_;
  std::vector<std::unique_ptr<Tool>> tools_;
};

}  // namespace veskaro::wayland
