#pragma once

#include <poll.h>

#include <cstdint>
#include <span>
#include <vector>

#include "ui/posix/posix_loop_sink.h"
#include "ui/tick_schedule.h"
#include "ui/wayland/wayland_connection.h"

namespace veskaro::wayland {

// Where the loop hands what it takes; virtually a LoopSink, so that the
// platform core's sink is the same one.
class EventSink : public virtual LoopSink {
 public:
  // The connection is gone or broken: does not return, but throws
  // ConnectionLost, on the loop's thread, outside libwayland's callbacks.
  [[noreturn]] virtual void Lost() = 0;

 protected:
  ~EventSink() = default;
};

// Handles every event already waiting, the socket's once the reader has
// read them, without waiting for more.
void DrainEvents(const Connection& connection, EventSink& sink);

// Until the sink is finished: every waiting event first; then a tick if one
// is due, since ticks come only when no event waits; else sleep until the
// reader has read (or another of the sink's descriptors has data), or the next
// tick or the sink's limit is due.
void RunEvents(const Connection& connection, TickSchedule& schedule, EventSink& sink);

}  // namespace veskaro::wayland
