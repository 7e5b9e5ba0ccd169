#pragma once

#include "ui/tick_schedule.h"
#include "ui/wayland/wayland_connection.h"

namespace veskaro::wayland {

// Where the loop hands what it takes.
class EventSink {
 public:
  virtual void Tick() = 0;
  virtual bool Finished() const = 0;
  // Puts on screen what the events handled so far drew.
  virtual void Show() = 0;
  // The connection is gone or broken: does not return.
  [[noreturn]] virtual void Lost() = 0;

 protected:
  ~EventSink() = default;
};

// Handles every event already waiting, without blocking.
void DrainEvents(const Connection& connection, EventSink& sink);

// Until the sink is finished: every waiting event first; then a tick if one
// is due, since ticks come only when no event waits; else sleep until the
// connection has data or the next tick is due.
void RunEvents(const Connection& connection, TickSchedule& schedule, EventSink& sink);

}  // namespace veskaro::wayland
