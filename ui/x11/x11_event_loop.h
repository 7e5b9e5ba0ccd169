#pragma once

#include <poll.h>

#include <cstdint>
#include <span>
#include <vector>

#include "ui/tick_schedule.h"
#include "ui/x11/x11_connection.h"
#include "ui/x11/x11_xlib.h"

namespace veskaro::x11 {

// Where the loop hands what it takes.
class EventSink {
 public:
  virtual void Dispatch(XEvent& event) = 0;
  virtual void Tick() = 0;
  virtual bool Finished() const = 0;
  // Puts on screen what the events read so far drew, before the loop reads
  // or waits for more; what it holds back for later, AddWaits wakes for.
  virtual void Show() = 0;
  // Once the waiting events are handled, outside any handler.
  virtual void Settle() {}
  // More descriptors to wait on beside the connection, and a shorter limit
  // (nanoseconds; -1 for none); then, after the wait, what became of them
  // (all the descriptors, the connection's first, as AddWaits left them).
  virtual void AddWaits(std::vector<pollfd>& /*fds*/, std::int64_t& /*limit*/) {}
  virtual void AfterWait(std::span<const pollfd> /*fds*/) {}

 protected:
  ~EventSink() = default;
};

// Handles every event already waiting, without blocking. Of the moves for
// one window that wait in a row, only the newest reaches the sink.
void DrainEvents(Display* display, EventSink& sink);

// Until the sink is finished: every waiting event first; then a tick if one
// is due, since ticks come only when no event waits; else sleep until the
// connection has data or the next tick is due.
void RunEvents(const Connection& connection, TickSchedule& schedule, EventSink& sink);

}  // namespace veskaro::x11
