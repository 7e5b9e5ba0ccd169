#pragma once

#include <poll.h>

#include <cstdint>
#include <span>
#include <vector>

#include "ui/posix/posix_loop_sink.h"
#include "ui/tick_schedule.h"
#include "ui/x11/x11_connection.h"
#include "ui/x11/x11_xlib.h"

namespace veskaro::x11 {

// Where the loop hands what it takes; virtually a LoopSink, so that the
// platform core's sink is the same one.
class EventSink : public virtual LoopSink {
 public:
  virtual void Dispatch(XEvent& event) = 0;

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
