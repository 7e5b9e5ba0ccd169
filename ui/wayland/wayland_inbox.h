#pragma once

#include <cstddef>
#include <vector>

#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_input_backlog.h"

namespace veskaro::wayland {

// Where the seat's, its pointer's and its keyboard's events wait for the
// loop. They come
// on a queue of their own, which the reader dispatches on its thread: there
// each event is only filed in the backlog, moves merged, so that neither the
// socket nor the memory fills while the loop falls behind. The loop hands
// them on, on its own thread, to the listeners the seat gave, in the order
// they came; the seat itself never meets the reader's thread.
class Inbox {
 public:
  explicit Inbox(wl_display* display);
  ~Inbox();
  Inbox(const Inbox&) = delete;
  Inbox& operator=(const Inbox&) = delete;

  // The queue the reader dispatches.
  wl_event_queue* queue() const noexcept { return queue_.get(); }
  // The seat's own events come here too, so that a device that comes or
  // goes does so between the events it sent and those of the next one.
  // Before the seat's first request is sent.
  void ListenToSeat(wl_seat* seat, const wl_seat_listener& listener, void* data);
  // The seat's pointer or keyboard, whose events go to `listener` with
  // `data` when the loop hands them on.
  wl_pointer* GetPointer(wl_seat* seat, const wl_pointer_listener& listener, void* data);
  wl_keyboard* GetKeyboard(wl_seat* seat, const wl_keyboard_listener& listener,
                           void* data);

  // On the loop's thread. What was filed so far is to be handed on next:
  // taken before the loop dispatches the window's events, so that every
  // window event read before an input event is handled before it, as the
  // compositor sent them.
  void Collect();
  // Hands on what was collected, one at a time, as libwayland dispatches:
  // a handler that runs a loop of its own (the error box's) goes on with
  // the rest, in order.
  void Deliver();

 private:
  template <typename Proxy, typename Listener>
  struct Listening {
    Proxy* proxy = nullptr;
    const Listener* listener = nullptr;
    void* data = nullptr;
  };

  static const wl_seat_listener kFileSeat;
  static const wl_pointer_listener kFilePointer;
  static const wl_keyboard_listener kFileKeyboard;

  void HandOn(const InputRecord& record);
  void HandToPointer(const InputRecord& record);
  void HandToKeyboard(const InputRecord& record);
  void HandToSeat(const InputRecord& record);

  Owned<wl_event_queue> queue_;
  InputBacklog backlog_;  // the reader's thread files here, the loop's takes
  // The loop's alone.
  std::vector<InputRecord> collected_;
  std::size_t next_ = 0;  // in collected_
  Listening<wl_seat, wl_seat_listener> seat_;
  Listening<wl_pointer, wl_pointer_listener> pointer_;
  Listening<wl_keyboard, wl_keyboard_listener> keyboard_;
};

}  // namespace veskaro::wayland
