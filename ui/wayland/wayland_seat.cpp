/*
 * Turns a wl_seat's devices into input for the attached window. Pointer and keyboard are made
 * through the Inbox, touch on the default queue, and tablets through a registry of the seat's own.
 * The listener tables pass mouse, touch and pen events to Pointing, which merges them into one
 * pointer and calls back through the PointingSink overrides; Over then routes each call to the
 * sink of the attached surface or of its frame. Keys go through Keyboard to the sink. Key repeat
 * and long press are timed by the loop calling RepeatDueIn/Repeat and HoldDueIn/Hold.
 */
#include "ui/wayland/wayland_seat.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <string_view>

#include "ui/posix/posix_clock.h"

namespace veskaro::wayland {

namespace {

// Every listener that uses this was added with the Seat itself as its data.
Seat& Of(void* data) { return *static_cast<Seat*>(data); }

// The seat's touch, on the loop's own queue rather than the seat's (the
// inbox's): made there at once, none of its events can reach the reader.
wl_touch* TouchOnTheLoopsQueue(wl_seat* seat) {
  // New objects take the queue of the proxy they are made through, so a wrapper lets the touch get
  // another queue without changing the seat's own.
  auto* wrapper = static_cast<wl_seat*>(wl_proxy_create_wrapper(seat));
  if (wrapper == nullptr) return nullptr;
  // A null queue puts the wrapper, and so the touch made through it, on the display's default
  // queue.
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), nullptr);
  wl_touch* touch = wl_seat_get_touch(wrapper);
  // Only the wrapper goes; the touch keeps the queue it was made on.
  wl_proxy_wrapper_destroy(wrapper);
  return touch;
}

}  // namespace

// A tool, as long as the compositor keeps it: the serial its picture
// needs, and the tablet it is near.
struct Seat::Tool {
  Seat& seat;
  // Taken from devices_, the same counter as mouse_, so a number names one device only.
  std::uint64_t number;
  Owned<zwp_tablet_tool_v2> proxy;
  // The serial of the last proximity_in, which zwp_tablet_tool_v2_set_cursor needs.
  std::uint32_t entered = 0;
  // The tablet of the last proximity_in, so RemoveTablet can find the tools near it.
  zwp_tablet_v2* near = nullptr;
};

struct Seat::Tablet {
  Seat& seat;
  Owned<zwp_tablet_v2> proxy;
};

const wl_seat_listener Seat::kSeatListener = {
    .capabilities =
        [](void* data, wl_seat*, std::uint32_t capabilities) {
          // Capabilities can arrive more than once; OnCapabilities compares them with the devices
          // already held.
          Of(data).OnCapabilities(capabilities);
        },
    .name = [](void*, wl_seat*, const char*) {},
};

// Only the main window's surface is the program's; anything else is dropped.
const wl_pointer_listener Seat::kPointerListener = {
    .enter =
        [](void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
           wl_fixed_t x, wl_fixed_t y) {
          Seat& seat = Of(data);
          // Kept for wl_pointer_set_cursor, which must name the latest enter.
          seat.pointerEntered_ = serial;
          seat.pointing_.MouseEntered(seat.mouse_, surface, x, y);
        },
    .leave =
        [](void* data, wl_pointer*, std::uint32_t, wl_surface*) {
          Seat& seat = Of(data);
          seat.pointing_.MouseLeft(seat.mouse_);
        },
    .motion =
        [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
          Seat& seat = Of(data);
          seat.pointing_.MouseMoved(seat.mouse_, x, y);
        },
    .button =
        [](void* data, wl_pointer*, std::uint32_t serial, std::uint32_t time,
           std::uint32_t button, std::uint32_t state) {
          Seat& seat = Of(data);
          seat.pointing_.MouseButton(seat.mouse_, button,
                                     state == WL_POINTER_BUTTON_STATE_PRESSED, time,
                                     serial);
        },
    .axis =
        [](void* data, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {
          Seat& seat = Of(data);
          // The axis and its value are dropped: the sink hears only that the wheel turned.
          seat.pointing_.MouseWheel(seat.mouse_);
        },
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
};

const wl_touch_listener Seat::kTouchListener = {
    .down =
        [](void* data, wl_touch*, std::uint32_t serial, std::uint32_t time,
           wl_surface* surface, std::int32_t id, wl_fixed_t x, wl_fixed_t y) {
          Of(data).pointing_.TouchDown(id, surface, x, y, time, serial);
        },
    .up = [](void* data, wl_touch*, std::uint32_t, std::uint32_t time,
             std::int32_t id) { Of(data).pointing_.TouchUp(id, time); },
    .motion = [](void* data, wl_touch*, std::uint32_t, std::int32_t id, wl_fixed_t x,
                 wl_fixed_t y) { Of(data).pointing_.TouchMoved(id, x, y); },
    .frame = [](void* data, wl_touch*) { Of(data).pointing_.TouchFrame(); },
    .cancel = [](void* data, wl_touch*) { Of(data).pointing_.TouchCancelled(); },
    .shape = [](void*, wl_touch*, std::int32_t, wl_fixed_t, wl_fixed_t) {},
    .orientation = [](void*, wl_touch*, std::int32_t, wl_fixed_t) {},
};

const wl_registry_listener Seat::kRegistryListener = {
    .global = [](void* data, wl_registry* registry, std::uint32_t name,
                 const char* interface,
                 std::uint32_t) { Of(data).OnGlobal(registry, name, interface); },
    .global_remove = [](void*, wl_registry*, std::uint32_t) {},
};

const zwp_tablet_seat_v2_listener Seat::kTabletSeatListener = {
    .tablet_added = [](void* data, zwp_tablet_seat_v2*,
                       zwp_tablet_v2* tablet) { Of(data).AddTablet(tablet); },
    .tool_added = [](void* data, zwp_tablet_seat_v2*,
                     zwp_tablet_tool_v2* tool) { Of(data).AddTool(tool); },
    // Pads have no tip: the program has no use for them.
    .pad_added = [](void*, zwp_tablet_seat_v2*,
                    zwp_tablet_pad_v2* pad) { zwp_tablet_pad_v2_destroy(pad); },
};

const zwp_tablet_v2_listener Seat::kTabletListener = {
    .name = [](void*, zwp_tablet_v2*, const char*) {},
    .id = [](void*, zwp_tablet_v2*, std::uint32_t, std::uint32_t) {},
    .path = [](void*, zwp_tablet_v2*, const char*) {},
    .done = [](void*, zwp_tablet_v2*) {},
    .removed =
        [](void* data, zwp_tablet_v2*) {
          Tablet* tablet = static_cast<Tablet*>(data);
          // RemoveTablet destroys the Tablet, so `tablet` must not be used after this call.
          tablet->seat.RemoveTablet(tablet);
        },
};

// Every kind of tool draws, with its tip alone: the program has one pen,
// of one width. Its buttons, pressure and tilt go unheard.
const zwp_tablet_tool_v2_listener Seat::kToolListener = {
    .type = [](void*, zwp_tablet_tool_v2*, std::uint32_t) {},
    .hardware_serial = [](void*, zwp_tablet_tool_v2*, std::uint32_t, std::uint32_t) {},
    .hardware_id_wacom = [](void*, zwp_tablet_tool_v2*, std::uint32_t, std::uint32_t) {},
    .capability = [](void*, zwp_tablet_tool_v2*, std::uint32_t) {},
    .done = [](void*, zwp_tablet_tool_v2*) {},
    .removed =
        [](void* data, zwp_tablet_tool_v2*) {
          Tool* tool = static_cast<Tool*>(data);
          // RemoveTool destroys the Tool, so `tool` must not be used after this call.
          tool->seat.RemoveTool(tool);
        },
    .proximity_in =
        [](void* data, zwp_tablet_tool_v2*, std::uint32_t serial, zwp_tablet_v2* tablet,
           wl_surface* surface) {
          Tool* tool = static_cast<Tool*>(data);
          tool->entered = serial;
          tool->near = tablet;
          // The tool's number, not its proxy, identifies the pen to Pointing.
          tool->seat.pointing_.PenNear(tool->number, surface);
        },
    .proximity_out =
        [](void* data, zwp_tablet_tool_v2*) {
          Tool* tool = static_cast<Tool*>(data);
          tool->near = nullptr;
          tool->seat.pointing_.PenAway(tool->number);
        },
    .down =
        [](void* data, zwp_tablet_tool_v2*, std::uint32_t serial) {
          Tool* tool = static_cast<Tool*>(data);
          // The serial reaches Button through Pointing and becomes lastPress_.
          tool->seat.pointing_.PenDown(tool->number, serial);
        },
    .up =
        [](void* data, zwp_tablet_tool_v2*) {
          Tool* tool = static_cast<Tool*>(data);
          tool->seat.pointing_.PenUp(tool->number);
        },
    .motion =
        [](void* data, zwp_tablet_tool_v2*, wl_fixed_t x, wl_fixed_t y) {
          Tool* tool = static_cast<Tool*>(data);
          tool->seat.pointing_.PenMoved(tool->number, x, y);
        },
    .pressure = [](void*, zwp_tablet_tool_v2*, std::uint32_t) {},
    .distance = [](void*, zwp_tablet_tool_v2*, std::uint32_t) {},
    .tilt = [](void*, zwp_tablet_tool_v2*, wl_fixed_t, wl_fixed_t) {},
    .rotation = [](void*, zwp_tablet_tool_v2*, wl_fixed_t) {},
    .slider = [](void*, zwp_tablet_tool_v2*, std::int32_t) {},
    .wheel = [](void*, zwp_tablet_tool_v2*, wl_fixed_t, std::int32_t) {},
    .button = [](void*, zwp_tablet_tool_v2*, std::uint32_t, std::uint32_t,
                 std::uint32_t) {},
    .frame =
        [](void* data, zwp_tablet_tool_v2*, std::uint32_t time) {
          Tool* tool = static_cast<Tool*>(data);
          tool->seat.pointing_.PenFrame(tool->number, time);
        },
};

const wl_keyboard_listener Seat::kKeyboardListener = {
    .keymap =
        [](void* data, wl_keyboard*, std::uint32_t, int fd, std::uint32_t size) {
          // A new keymap can change what a code means, so any key repeating under the old one
          // stops.
          Of(data).keyboard_.SetKeymap(fd, size);
          Of(data).held_.reset();
        },
    .enter =
        [](void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
          Seat& seat = Of(data);
          // Stored even for a surface with no sink, so the leave and later keys look it up through
          // Over, which returns null for it.
          seat.keyboardOn_ = surface;
          if (InputSink* sink = seat.Over(surface)) sink->KeyboardFocus(true);
        },
    .leave =
        [](void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
          Seat& seat = Of(data);
          // Uses the stored surface, not the leave's argument, and stops any repeat so none fires
          // without focus.
          if (InputSink* sink = seat.Over(seat.keyboardOn_)) sink->KeyboardFocus(false);
          seat.keyboardOn_ = nullptr;
          seat.held_.reset();
        },
    .key =
        [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t time,
           std::uint32_t code, std::uint32_t state) {
          Of(data).OnKey(code, time, state == WL_KEYBOARD_KEY_STATE_PRESSED);
        },
    .modifiers =
        [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
           std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
          Of(data).keyboard_.SetModifiers(depressed, latched, locked, group);
        },
    .repeat_info =
        [](void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
          Seat& seat = Of(data);
          // Negative values become 0, and a rate of 0 turns repeat off, since OnKey starts none.
          // The bounds also keep Repeat's interval positive: rate 25 gives 40 ms.
          seat.repeatRate_ = std::clamp(rate, 0, 1000);
          seat.repeatDelay_ = std::clamp(delay, 0, 60'000);
          // A key held under the old timing stops repeating until pressed again.
          seat.held_.reset();
        },
};

Seat::Seat(wl_seat* seat, Inbox& inbox) : seat_(seat), inbox_(inbox) {
  // Listening starts at once, because the seat reports its capabilities right after it is bound.
  inbox_.ListenToSeat(seat_, kSeatListener, this);
}

// Defined here, where Tool and Tablet are complete, as the unique_ptrs in tools_ and tablets_
// need.
Seat::~Seat() = default;

void Seat::FindTablets(wl_display* display) {
  // A second call does nothing: one registry is enough.
  if (registry_) return;
  registry_.reset(wl_display_get_registry(display));
  wl_registry_add_listener(registry_.get(), &kRegistryListener, this);
}

void Seat::OnGlobal(wl_registry* registry, std::uint32_t name, const char* interface) {
  // Only the first tablet manager is bound, at version 1; any later one is ignored.
  if (tabletManager_ ||
      std::string_view(interface) != zwp_tablet_manager_v2_interface.name) {
    return;
  }
  tabletManager_.reset(static_cast<zwp_tablet_manager_v2*>(
      wl_registry_bind(registry, name, &zwp_tablet_manager_v2_interface, 1)));
  tabletSeat_.reset(zwp_tablet_manager_v2_get_tablet_seat(tabletManager_.get(), seat_));
  zwp_tablet_seat_v2_add_listener(tabletSeat_.get(), &kTabletSeatListener, this);
}

void Seat::AddTablet(zwp_tablet_v2* proxy) {
  // Held through unique_ptr so the Tablet's address, given to the listener, stays valid as the
  // vector grows.
  tablets_.push_back(
      std::make_unique<Tablet>(Tablet{*this, Owned<zwp_tablet_v2>(proxy)}));
  zwp_tablet_v2_add_listener(proxy, &kTabletListener, tablets_.back().get());
}

void Seat::AddTool(zwp_tablet_tool_v2* proxy) {
  tools_.push_back(
      std::make_unique<Tool>(Tool{*this, ++devices_, Owned<zwp_tablet_tool_v2>(proxy)}));
  zwp_tablet_tool_v2_add_listener(proxy, &kToolListener, tools_.back().get());
}

// Its tools stay; those near it are out of reach now.
void Seat::RemoveTablet(Tablet* tablet) {
  // Each tool near the removed tablet loses it, and Pointing is told that pen is gone.
  for (const auto& tool : tools_) {
    if (tool->near != tablet->proxy.get()) continue;
    tool->near = nullptr;
    pointing_.PenGone(tool->number);
  }
  std::erase_if(tablets_, [&](const auto& t) { return t.get() == tablet; });
}

void Seat::RemoveTool(Tool* tool) {
  // Pointing drops the pen before the Tool, and with it the proxy, is destroyed.
  pointing_.PenGone(tool->number);
  std::erase_if(tools_, [&](const auto& t) { return t.get() == tool; });
}

// A window attached over another (the error box over the main window)
// takes the input from the other's frame too.
void Seat::Attach(wl_surface* surface, InputSink* sink) noexcept {
  // A frame belongs to the surface attached before, so it is cleared here; AttachFrame takes
  // effect only once its window is attached.
  surface_ = surface;
  sink_ = sink;
  frameSurface_ = nullptr;
  frameSink_ = nullptr;
}

std::uint64_t Seat::cursorDevice() const noexcept {
  const std::optional<PressDevice> device = pointing_.current();
  // A finger has no picture, so it counts as none.
  if (!device || device->kind == PressDevice::Kind::Finger) return 0;
  return device->number;
}

bool Seat::SetCursor(wl_surface* picture, int hotX, int hotY) noexcept {
  const std::uint64_t device = cursorDevice();
  if (device == 0) return false;
  if (device == mouse_) {
    // The pointer may have gone with a capabilities change; with no proxy there is nothing to set.
    if (!pointer_) return false;
    wl_pointer_set_cursor(pointer_.get(), pointerEntered_, picture, hotX, hotY);
    return true;
  }
  // Any other number is a tool's. One whose tool was removed matches none, and nothing is set.
  for (const auto& tool : tools_) {
    if (tool->number != device) continue;
    zwp_tablet_tool_v2_set_cursor(tool->proxy.get(), tool->entered, picture, hotX, hotY);
    return true;
  }
  return false;
}

void Seat::Entered(SurfaceKey surface) {
  if (InputSink* sink = Over(surface)) sink->PointerEntered();
}

void Seat::At(SurfaceKey surface, Fixed x, Fixed y) {
  // Kept whatever the surface, so a finger press starts its hold at the last position heard.
  atX_ = x;
  atY_ = y;
  // Moves feed a waiting hold, which can end it once the finger strays too far.
  if (hold_.waiting()) hold_.Moved(x, y);
  if (InputSink* sink = Over(surface)) sink->PointerAt(x, y);
}

void Seat::Left(SurfaceKey surface) {
  // Leaving the surface ends any pending long press.
  hold_.End();
  if (InputSink* sink = Over(surface)) sink->PointerLeft();
}

// Only a finger's press may become a long press; any other button ends it.
void Seat::Button(SurfaceKey surface, std::uint32_t button, bool pressed,
                  std::uint32_t time, std::uint32_t serial) {
  // Every press counts, whichever surface it is on.
  if (pressed) lastPress_ = serial;
  hold_.End();
  const std::optional<PressDevice> device = pointing_.current();
  if (pressed && button == BTN_LEFT && device &&
      device->kind == PressDevice::Kind::Finger) {
    // The hold starts at the last position and the monotonic now, and holdOn_ keeps its surface
    // for Hold.
    hold_.Down(MonotonicNow(), atX_, atY_);
    holdOn_ = surface;
  }
  if (InputSink* sink = Over(surface)) sink->PointerButton(button, pressed, time);
}

void Seat::Cancelled(SurfaceKey surface) {
  hold_.End();
  if (InputSink* sink = Over(surface)) sink->PointerCancelled();
}

void Seat::Hold(std::int64_t now) {
  // TakeHeld is true once, when the hold is due; a surface detached since then gets nothing.
  if (!hold_.TakeHeld(now)) return;
  if (InputSink* sink = Over(holdOn_)) sink->PointerHeld();
}

void Seat::Wheel(SurfaceKey surface) {
  if (InputSink* sink = Over(surface)) sink->PointerWheel();
}

void Seat::OnKey(std::uint32_t code, std::uint32_t time, bool pressed) {
  keyboard_.Ready();
  InputSink* sink = Over(keyboardOn_);
  // Repeat needs a sink, a nonzero rate and a key the keymap repeats. The first repeat comes delay
  // ms later in monotonic ns: a delay of 600 gives now + 600,000,000.
  if (pressed && sink != nullptr && repeatRate_ > 0 && keyboard_.Repeats(code)) {
    held_ = Held{code, time, MonotonicNow() + std::int64_t{repeatDelay_} * 1'000'000};
  } else if (!pressed && held_ && held_->code == code) {
    held_.reset();
  }
  if (sink == nullptr) return;
  const KeyInput key{keyboard_.KeyOf(code), keyboard_.modifiers(), keyboard_.Types(code),
                     code, time};
  if (pressed) {
    sink->KeyPressed(key);
  } else {
    sink->KeyReleased(key);
  }
}

std::int64_t Seat::RepeatDueIn(std::int64_t now) const noexcept {
  if (!held_) return -1;
  // An overdue repeat gives 0, never a negative wait; -1 means no key is held.
  return std::max<std::int64_t>(held_->due - now, 0);
}

void Seat::Repeat(std::int64_t now) {
  if (!held_ || now < held_->due) return;
  // repeatRate_ is nonzero here, as held_ is set only when it is, and cleared whenever repeat_info
  // changes it. A rate of 25 gives 40,000,000 ns.
  const std::int64_t interval = 1'000'000'000 / repeatRate_;
  // Counting from now, not from the old due time, makes a late loop get one press rather than a
  // burst.
  held_->due = now + interval;
  // The compositor's time moves on by the interval in ms, 40 at rate 25.
  held_->time += static_cast<std::uint32_t>(interval / 1'000'000);
  if (InputSink* sink = Over(keyboardOn_)) {
    const std::uint32_t code = held_->code;
    sink->KeyPressed({keyboard_.KeyOf(code), keyboard_.modifiers(), keyboard_.Types(code),
                      code, held_->time});
  }
}

// A device lost while it holds a press ends the press: a new one cannot
// have a button held.
void Seat::OnCapabilities(std::uint32_t capabilities) {
  const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
  const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
  const bool touch = capabilities & WL_SEAT_CAPABILITY_TOUCH;
  if (pointer && !pointer_) {
    // Each new pointer gets a new number, so a pointer that comes back is a different device to
    // Pointing and to cursorDevice.
    pointer_.reset(inbox_.GetPointer(seat_, kPointerListener, this));
    mouse_ = ++devices_;
  } else if (!pointer && pointer_) {
    // Pointing ends the mouse's press before the proxy is destroyed.
    pointing_.MouseLeft(mouse_);
    pointer_.reset();
  }
  if (touch && !touch_) {
    touch_.reset(TouchOnTheLoopsQueue(seat_));
    // A touch that could not be made leaves touch_ empty, and a later capabilities event tries
    // again.
    if (touch_) wl_touch_add_listener(touch_.get(), &kTouchListener, this);
  } else if (!touch && touch_) {
    // Pointing ends every touch before the proxy goes.
    pointing_.TouchCancelled();
    touch_.reset();
  }
  if (keyboard && !keyboardProxy_) {
    keyboardProxy_.reset(inbox_.GetKeyboard(seat_, kKeyboardListener, this));
  } else if (!keyboard) {
    keyboardProxy_.reset();
    // With no focus surface, Over gives null and no key reaches a sink.
    keyboardOn_ = nullptr;
  }
}

}  // namespace veskaro::wayland
