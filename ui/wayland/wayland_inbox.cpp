/*
 * Files the events of a seat, its pointer and its keyboard as plain InputRecords while they are
 * read on the reader's thread, and replays them later to the listeners given to ListenToSeat,
 * GetPointer and GetKeyboard. Collect moves the backlog into collected_, and Deliver hands each
 * record on in order through HandOn, which rebuilds the original listener call from the record's
 * words. Signed values travel as their 32-bit patterns. Keymap descriptors travel in the records
 * and are closed by the inbox when no keyboard listener takes them or they are never delivered.
 */
#include "ui/wayland/wayland_inbox.h"

#include <unistd.h>

#include <cstdint>
#include <memory>

namespace veskaro::wayland {

namespace {

using Kind = InputRecord::Kind;

// Each filing listener is added with this inbox as its data, so the cast always finds an Inbox.
Inbox& Of(void* data) { return *static_cast<Inbox*>(data); }
// Word and Signed keep the bits: Word(-5) is 4294967291, and Signed turns it back into -5, so
// fixed-point coordinates and negative steps round-trip through the words.
std::uint32_t Word(std::int32_t value) { return static_cast<std::uint32_t>(value); }
std::int32_t Signed(std::uint32_t word) { return static_cast<std::int32_t>(word); }

struct WrapperRelease {
  // A wrapper is freed with wl_proxy_wrapper_destroy, never as a seat, and freeing it leaves the
  // wrapped seat alive.
  void operator()(wl_seat* wrapper) const noexcept { wl_proxy_wrapper_destroy(wrapper); }
};

// A stand-in for `seat` whose requests make their objects on `queue`: made
// there at once, none of their events can reach another queue first.
std::unique_ptr<wl_seat, WrapperRelease> OnQueue(wl_seat* seat, wl_event_queue* queue) {
  // wl_proxy_create_wrapper can return null; the callers then return null as well.
  std::unique_ptr<wl_seat, WrapperRelease> wrapper(
      static_cast<wl_seat*>(wl_proxy_create_wrapper(seat)));
  // Only the wrapper's queue changes, so objects it makes start on `queue` without touching which
  // queue the seat itself uses.
  if (wrapper) wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper.get()), queue);
  return wrapper;
}

}  // namespace

// On the reader's thread: each event is filed, nothing more.
const wl_seat_listener Inbox::kFileSeat = {
    .capabilities =
        [](void* data, wl_seat*, std::uint32_t capabilities) {
          Of(data).backlog_.File({Kind::SeatCapabilities, nullptr, {capabilities}});
        },
    .name = [](void*, wl_seat*, const char*) {},
};

const wl_pointer_listener Inbox::kFilePointer = {
    .enter =
        [](void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
           wl_fixed_t x, wl_fixed_t y) {
          // Coordinates go in as bit patterns through Word; HandToPointer restores them with
          // Signed.
          Of(data).backlog_.File(
              {Kind::PointerEnter, surface, {serial, Word(x), Word(y)}});
        },
    .leave =
        [](void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface) {
          Of(data).backlog_.File({Kind::PointerLeave, surface, {serial}});
        },
    .motion =
        [](void* data, wl_pointer*, std::uint32_t time, wl_fixed_t x, wl_fixed_t y) {
          Of(data).backlog_.File(
              {Kind::PointerMotion, nullptr, {time, Word(x), Word(y)}});
        },
    .button =
        [](void* data, wl_pointer*, std::uint32_t serial, std::uint32_t time,
           std::uint32_t button, std::uint32_t state) {
          Of(data).backlog_.File(
              {Kind::PointerButton, nullptr, {serial, time, button, state}});
        },
    .axis =
        [](void* data, wl_pointer*, std::uint32_t time, std::uint32_t axis,
           wl_fixed_t value) {
          Of(data).backlog_.File({Kind::PointerAxis, nullptr, {time, axis, Word(value)}});
        },
    .frame =
        [](void* data, wl_pointer*) {
          Of(data).backlog_.File({Kind::PointerFrame, nullptr, {}});
        },
    .axis_source =
        [](void* data, wl_pointer*, std::uint32_t source) {
          Of(data).backlog_.File({Kind::PointerAxisSource, nullptr, {source}});
        },
    .axis_stop =
        [](void* data, wl_pointer*, std::uint32_t time, std::uint32_t axis) {
          Of(data).backlog_.File({Kind::PointerAxisStop, nullptr, {time, axis}});
        },
    .axis_discrete =
        [](void* data, wl_pointer*, std::uint32_t axis, std::int32_t discrete) {
          Of(data).backlog_.File(
              {Kind::PointerAxisDiscrete, nullptr, {axis, Word(discrete)}});
        },
    // Sent only to a pointer of version 8, which the seat never binds.
    .axis_value120 = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
};

// The keys held on entering are not kept: the seat reads none of them.
const wl_keyboard_listener Inbox::kFileKeyboard = {
    .keymap =
        [](void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
          // The descriptor is filed as a word; until it is handed on, closing it is the inbox's
          // job.
          Of(data).backlog_.File({Kind::Keymap, nullptr, {format, Word(fd), size}});
        },
    .enter =
        [](void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface,
           wl_array*) {
          // The held keys are dropped; delivery passes an empty array in their place.
          Of(data).backlog_.File({Kind::KeyboardEnter, surface, {serial}});
        },
    .leave =
        [](void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface) {
          Of(data).backlog_.File({Kind::KeyboardLeave, surface, {serial}});
        },
    .key =
        [](void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t time,
           std::uint32_t key, std::uint32_t state) {
          Of(data).backlog_.File({Kind::Key, nullptr, {serial, time, key, state}});
        },
    .modifiers =
        [](void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t depressed,
           std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
          Of(data).backlog_.File(
              {Kind::Modifiers, nullptr, {serial, depressed, latched, locked, group}});
        },
    .repeat_info =
        [](void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
          Of(data).backlog_.File({Kind::RepeatInfo, nullptr, {Word(rate), Word(delay)}});
        },
};

Inbox::Inbox(wl_display* display) : queue_(wl_display_create_queue(display)) {}

// Keymaps never handed on are the inbox's to close.
Inbox::~Inbox() {
  // Collect first, so that keymaps still in the backlog are seen too; records before next_ were
  // delivered, and their descriptors belong to the listener.
  Collect();
  for (std::size_t i = next_; i < collected_.size(); ++i) {
    if (collected_[i].kind == Kind::Keymap) close(Signed(collected_[i].words[1]));
  }
}

void Inbox::ListenToSeat(wl_seat* seat, const wl_seat_listener& listener, void* data) {
  // The seat is moved to the inbox's queue before its listener is added, so its capability events
  // are filed like the devices' events.
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(seat), queue_.get());
  // The filing listener goes onto the proxy; `listener` and `data` are only kept for the replay.
  wl_seat_add_listener(seat, &kFileSeat, this);
  seat_ = {seat, &listener, data};
}

wl_pointer* Inbox::GetPointer(wl_seat* seat, const wl_pointer_listener& listener,
                              void* data) {
  // The wrapper lives only for this call; the pointer it makes stays on queue_ after the wrapper
  // is gone.
  const auto onQueue = OnQueue(seat, queue_.get());
  if (!onQueue) return nullptr;
  wl_pointer* pointer = wl_seat_get_pointer(onQueue.get());
  wl_pointer_add_listener(pointer, &kFilePointer, this);
  pointer_ = {pointer, &listener, data};
  return pointer;
}

wl_keyboard* Inbox::GetKeyboard(wl_seat* seat, const wl_keyboard_listener& listener,
                                void* data) {
  const auto onQueue = OnQueue(seat, queue_.get());
  if (!onQueue) return nullptr;
  wl_keyboard* keyboard = wl_seat_get_keyboard(onQueue.get());
  wl_keyboard_add_listener(keyboard, &kFileKeyboard, this);
  keyboard_ = {keyboard, &listener, data};
  return keyboard;
}

void Inbox::Collect() {
  // The vector is emptied only when every collected record was delivered; otherwise new records go
  // behind the undelivered ones. With 3 collected, 1 delivered and 2 new, it holds 5 and next_
  // stays 1.
  if (next_ == collected_.size()) {
    collected_.clear();
    next_ = 0;
  }
  backlog_.TakeInto(collected_);
}

void Inbox::Deliver() {
  while (next_ < collected_.size()) {
    // A copy: the handler's own loop may collect more into the vector.
    const InputRecord record = collected_[next_++];
    HandOn(record);
  }
}

void Inbox::HandOn(const InputRecord& record) {
  // Relies on the order of Kind: every pointer kind comes up to PointerAxisDiscrete, and the seat
  // and keyboard kinds come after it; reordering Kind would misroute records.
  if (record.kind <= Kind::PointerAxisDiscrete) {
    HandToPointer(record);
  } else if (record.kind == Kind::SeatCapabilities) {
    HandToSeat(record);
  } else {
    HandToKeyboard(record);
  }
}

void Inbox::HandToSeat(const InputRecord& record) {
  const auto& [seat, listener, data] = seat_;
  // Without a seat listener, the capabilities are dropped.
  if (listener != nullptr) listener->capabilities(data, seat, record.words[0]);
}

void Inbox::HandToPointer(const InputRecord& record) {
  const auto& [pointer, listener, data] = pointer_;
  // Pointer records hold no resource, so without a listener they can simply be dropped.
  if (listener == nullptr) return;
  const auto& w = record.words;
  // The surface is set only for enter and leave; for the other kinds it is null.
  auto* surface = static_cast<wl_surface*>(record.surface);
  switch (record.kind) {
    case Kind::PointerEnter:
      listener->enter(data, pointer, w[0], surface, Signed(w[1]), Signed(w[2]));
      break;
    case Kind::PointerLeave:
      listener->leave(data, pointer, w[0], surface);
      break;
    case Kind::PointerMotion:
      listener->motion(data, pointer, w[0], Signed(w[1]), Signed(w[2]));
      break;
    case Kind::PointerButton:
      listener->button(data, pointer, w[0], w[1], w[2], w[3]);
      break;
    case Kind::PointerAxis:
      listener->axis(data, pointer, w[0], w[1], Signed(w[2]));
      break;
    case Kind::PointerFrame:
      listener->frame(data, pointer);
      break;
    case Kind::PointerAxisSource:
      listener->axis_source(data, pointer, w[0]);
      break;
    case Kind::PointerAxisStop:
      listener->axis_stop(data, pointer, w[0], w[1]);
      break;
    case Kind::PointerAxisDiscrete:
      listener->axis_discrete(data, pointer, w[0], Signed(w[1]));
      break;
    default:
      break;
  }
}

void Inbox::HandToKeyboard(const InputRecord& record) {
  const auto& [keyboard, listener, data] = keyboard_;
  const auto& w = record.words;
  if (listener == nullptr) {
    // Without this, a keymap nobody takes would leave its descriptor open.
    if (record.kind == Kind::Keymap) close(Signed(w[1]));
    return;
  }
  auto* surface = static_cast<wl_surface*>(record.surface);
  switch (record.kind) {
    case Kind::Keymap:
      listener->keymap(data, keyboard, w[0], Signed(w[1]), w[2]);
      break;
    case Kind::KeyboardEnter: {
      // The array starts empty and owns no memory, so nothing needs releasing after the call.
      wl_array keys;
      wl_array_init(&keys);
      listener->enter(data, keyboard, w[0], surface, &keys);
      break;
    }
    case Kind::KeyboardLeave:
      listener->leave(data, keyboard, w[0], surface);
      break;
    case Kind::Key:
      listener->key(data, keyboard, w[0], w[1], w[2], w[3]);
      break;
    case Kind::Modifiers:
      listener->modifiers(data, keyboard, w[0], w[1], w[2], w[3], w[4]);
      break;
    case Kind::RepeatInfo:
      // The protocol's rate and delay are signed, so their bits are turned back here.
      listener->repeat_info(data, keyboard, Signed(w[0]), Signed(w[1]));
      break;
    default:
      break;
  }
}

}  // namespace veskaro::wayland
