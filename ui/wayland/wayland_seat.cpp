#include "ui/wayland/wayland_seat.h"

#include <algorithm>

#include "ui/posix/posix_clock.h"

namespace veskaro::wayland {

namespace {

Seat& Of(void* data) { return *static_cast<Seat*>(data); }

}  // namespace

const wl_seat_listener Seat::kSeatListener = {
    .capabilities =
        [](void* data, wl_seat*, std::uint32_t capabilities) {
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
          seat.pointerOn_ = surface;
          seat.pointerEntered_ = serial;
          if (InputSink* sink = seat.Over(surface)) sink->PointerEntered();
          if (InputSink* sink = seat.Over(surface)) sink->PointerAt(x, y);
        },
    .leave =
        [](void* data, wl_pointer*, std::uint32_t, wl_surface*) {
          Seat& seat = Of(data);
          if (InputSink* sink = seat.Over(seat.pointerOn_)) sink->PointerLeft();
          seat.pointerOn_ = nullptr;
        },
    .motion =
        [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
          Seat& seat = Of(data);
          if (InputSink* sink = seat.Over(seat.pointerOn_)) sink->PointerAt(x, y);
        },
    .button =
        [](void* data, wl_pointer*, std::uint32_t serial, std::uint32_t time,
           std::uint32_t button, std::uint32_t state) {
          Seat& seat = Of(data);
          if (state == WL_POINTER_BUTTON_STATE_PRESSED) seat.lastPress_ = serial;
          if (InputSink* sink = seat.Over(seat.pointerOn_)) {
            sink->PointerButton(button, state == WL_POINTER_BUTTON_STATE_PRESSED, time);
          }
        },
    .axis =
        [](void* data, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {
          Seat& seat = Of(data);
          if (InputSink* sink = seat.Over(seat.pointerOn_)) sink->PointerWheel();
        },
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
};

const wl_keyboard_listener Seat::kKeyboardListener = {
    .keymap =
        [](void* data, wl_keyboard*, std::uint32_t, int fd, std::uint32_t size) {
          Of(data).keyboard_.SetKeymap(fd, size);
          Of(data).held_.reset();
        },
    .enter =
        [](void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
          Seat& seat = Of(data);
          seat.keyboardOn_ = surface;
          if (InputSink* sink = seat.Over(surface)) sink->KeyboardFocus(true);
        },
    .leave =
        [](void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
          Seat& seat = Of(data);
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
          seat.repeatRate_ = std::clamp(rate, 0, 1000);
          seat.repeatDelay_ = std::clamp(delay, 0, 60'000);
          seat.held_.reset();
        },
};

Seat::Seat(wl_seat* seat, Inbox& inbox) : seat_(seat), inbox_(inbox) {
  wl_seat_add_listener(seat_, &kSeatListener, this);
}

// A window attached over another (the error box over the main window)
// takes the input from the other's frame too.
void Seat::Attach(wl_surface* surface, InputSink* sink) noexcept {
  surface_ = surface;
  sink_ = sink;
  frameSurface_ = nullptr;
  frameSink_ = nullptr;
}

bool Seat::SetCursor(wl_surface* picture, int hotX, int hotY) noexcept {
  if (!pointer_ || Over(pointerOn_) == nullptr) return false;
  wl_pointer_set_cursor(pointer_.get(), pointerEntered_, picture, hotX, hotY);
  return true;
}

void Seat::OnKey(std::uint32_t code, std::uint32_t time, bool pressed) {
  keyboard_.Ready();
  InputSink* sink = Over(keyboardOn_);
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
  return std::max<std::int64_t>(held_->due - now, 0);
}

void Seat::Repeat(std::int64_t now) {
  if (!held_ || now < held_->due) return;
  const std::int64_t interval = 1'000'000'000 / repeatRate_;
  held_->due = now + interval;
  held_->time += static_cast<std::uint32_t>(interval / 1'000'000);
  if (InputSink* sink = Over(keyboardOn_)) {
    const std::uint32_t code = held_->code;
    sink->KeyPressed({keyboard_.KeyOf(code), keyboard_.modifiers(), keyboard_.Types(code),
                      code, held_->time});
  }
}

void Seat::OnCapabilities(std::uint32_t capabilities) {
  const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
  const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
  if (pointer && !pointer_) {
    pointer_.reset(inbox_.GetPointer(seat_, kPointerListener, this));
  } else if (!pointer) {
    pointer_.reset();
    pointerOn_ = nullptr;
  }
  if (keyboard && !keyboardProxy_) {
    keyboardProxy_.reset(inbox_.GetKeyboard(seat_, kKeyboardListener, this));
  } else if (!keyboard) {
    keyboardProxy_.reset();
    keyboardOn_ = nullptr;
  }
}

}  // namespace veskaro::wayland
