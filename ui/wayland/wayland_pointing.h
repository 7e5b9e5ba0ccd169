#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/one_stroke.h"

namespace veskaro::wayland {

// A surface of the program's as the seat names it; null for none.
using SurfaceKey = const void*;
// 256ths of a logical pixel, as the protocol's positions come.
using Fixed = std::int32_t;

// Where the seat's devices go, as one pointer that jumps to whichever
// device was heard last.
class PointingSink {
 public:
  // Before the first position on `surface`.
  virtual void Entered(SurfaceKey surface) = 0;
  virtual void At(SurfaceKey surface, Fixed x, Fixed y) = 0;
  virtual void Left(SurfaceKey surface) = 0;
  // `serial` is the compositor's, for a move of the window.
  virtual void Button(SurfaceKey surface, std::uint32_t button, bool pressed,
                      std::uint32_t time, std::uint32_t serial) = 0;
  // The left button's press ended where the device was last, with no
  // release: the device can no longer deliver one.
  virtual void Cancelled(SurfaceKey surface) = 0;
  virtual void Wheel(SurfaceKey surface) = 0;

 protected:
  ~PointingSink() = default;
};

// The seat's mouse, fingers and pens made one pointer with one left
// button: a finger's touch and a pen's tip press it, the first device down
// owns it until it lets go, and a device that can no longer let go (its
// touch cancelled, its pointer or pen gone or out of reach) ends its press
// at once. Touch and pen events wait for their frame, as the protocol
// asks, and are then taken in the order they came: a frame may hold a
// whole stroke (wlroots sends a pen's frame only when it is idle).
class Pointing {
 public:
  explicit Pointing(PointingSink& sink) : sink_(sink) {}
  Pointing(const Pointing&) = delete;
  Pointing& operator=(const Pointing&) = delete;

  // The mouse: `mouse` numbers the pointer object that the seat gave.
  void MouseEntered(std::uint64_t mouse, SurfaceKey surface, Fixed x, Fixed y);
  void MouseMoved(std::uint64_t mouse, Fixed x, Fixed y);
  void MouseButton(std::uint64_t mouse, std::uint32_t button, bool pressed,
                   std::uint32_t time, std::uint32_t serial);
  void MouseWheel(std::uint64_t mouse);
  // Left the surface, or gone with its pointer object.
  void MouseLeft(std::uint64_t mouse);

  void TouchDown(std::int32_t id, SurfaceKey surface, Fixed x, Fixed y,
                 std::uint32_t time, std::uint32_t serial);
  void TouchMoved(std::int32_t id, Fixed x, Fixed y);
  void TouchUp(std::int32_t id, std::uint32_t time);
  void TouchFrame();
  // Cancelled by the compositor, or the touch device gone: the frame not
  // yet ended goes too.
  void TouchCancelled();

  // A pen: `pen` numbers the tool object. Near: proximity in; away:
  // proximity out.
  void PenNear(std::uint64_t pen, SurfaceKey surface);
  void PenMoved(std::uint64_t pen, Fixed x, Fixed y);
  void PenDown(std::uint64_t pen, std::uint32_t serial);
  void PenUp(std::uint64_t pen);
  void PenAway(std::uint64_t pen);
  void PenFrame(std::uint64_t pen, std::uint32_t time);
  // The tool, or the tablet it is near, removed: what its frame held goes
  // with it.
  void PenGone(std::uint64_t pen);

  // The device the sink has the position of, while it is over a surface.
  std::optional<PressDevice> current() const noexcept;

 private:
  // What one device is over and where, and what of it waits for a frame.
  struct Place {
    SurfaceKey surface = nullptr;
    Fixed x = 0, y = 0;
    bool placed = false;  // x and y are known
  };
  struct TouchEvent {
    enum class Kind : std::uint8_t { Down, Moved, Up } kind;
    std::int32_t id;
    SurfaceKey surface;
    Fixed x, y;
    std::uint32_t time, serial;
  };
  struct Finger {
    std::int32_t id;
    PressDevice device;
    Place place;
  };
  struct PenEvent {
    enum class Kind : std::uint8_t { Near, Moved, Down, Up, Away } kind;
    SurfaceKey surface;
    Fixed x, y;
    std::uint32_t serial;
  };
  struct Pen {
    std::uint64_t number = 0;
    Place place;
    std::vector<PenEvent> events;  // waiting for the frame
  };

  // The sink has `device`'s position, over its surface: after a move
  // always, otherwise only where it changed.
  void Show(PressDevice device, const Place& place, bool moved);
  // The device is over no surface now.
  void Gone(PressDevice device, Place& place);
  void Press(PressDevice device, const Place& place, std::uint32_t time,
             std::uint32_t serial);
  void Release(PressDevice device, const Place& place, std::uint32_t time);
  void Lose(PressDevice device, Place& place);
  void ApplyTouch(const TouchEvent& event);
  Pen& PenOf(std::uint64_t number);
  void ApplyPen(Pen& pen, const PenEvent& event, std::uint32_t time);

  PointingSink& sink_;
  OneStroke stroke_;
  struct Current {
    PressDevice device;
    SurfaceKey surface;
    Fixed x, y;
  };
  std::optional<Current> current_;
  std::uint64_t mouse_ = 0;  // the pointer object the place is of
  Place mousePlace_;
  std::vector<TouchEvent> touches_;  // waiting for the frame
  std::optional<Finger> finger_;     // the first finger down, while it is
  std::uint64_t fingers_ = 0;        // fingers numbered so far
  std::vector<Pen> pens_;
};

}  // namespace veskaro::wayland
