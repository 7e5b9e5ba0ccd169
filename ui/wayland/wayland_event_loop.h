#pragma once

#include <poll.h>

#include <cstdint>
#include <span>
#include <vector>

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
  // Once the waiting events are handled and shown, outside any handler.
  virtual void Settle() {}
  // More descriptors to wait on beside the connection, and a shorter limit
  // (nanoseconds; -1 for none); then, after the wait and outside the read,
  // what became of them (all the descriptors, the connection's first, as
  // AddWaits left them).
  virtual void AddWaits(std::vector<pollfd>& /*fds*/, std::int64_t& /*limit*/) {}
  virtual void AfterWait(std::span<const pollfd> /*fds*/) {}
  // The connection is gone or broken: does not return.
  [[noreturn]] virtual void Lost() = 0;

 protected:
  ~EventSink() = default;
};

// Handles every event already waiting, without blocking.
void DrainEvents(const Connection& connection, EventSink& sink);

// Until the sink is finished: every waiting event first; then a tick if one
// is due, since ticks come only when no event waits; else sleep until the
// connection (or another of the sink's descriptors) has data, or the next
// tick or the sink's limit is due.
void RunEvents(const Connection& connection, TickSchedule& schedule, EventSink& sink);

}  // namespace veskaro::wayland
