#include "ui/wayland/wayland_event_loop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "ui/posix/posix_clock.h"

namespace veskaro::wayland {

namespace {

// Handles what the queue holds, until it is empty and a read may begin.
void DispatchQueued(wl_display* display, EventSink& sink) {
  while (wl_display_prepare_read(display) != 0) {
    if (wl_display_dispatch_pending(display) < 0) sink.Lost();
  }
}

// Sends what the program asked for; a full socket waits for room.
void Flush(wl_display* display, int fd, EventSink& sink) {
  while (wl_display_flush(display) < 0) {
    if (errno != EAGAIN) sink.Lost();
    pollfd out{fd, POLLOUT, 0};
    if (poll(&out, 1, -1) < 0 && errno != EINTR) sink.Lost();
  }
}

// With a read prepared: waits up to `left` ns (-1: no limit) for data and
// reads it into the queue; whether any came.
bool ReadEvents(wl_display* display, int fd, std::int64_t left, EventSink& sink) {
  const timespec timeout = TimespecOf(left);
  pollfd in{fd, POLLIN, 0};
  if (ppoll(&in, 1, left >= 0 ? &timeout : nullptr, nullptr) <= 0) {
    wl_display_cancel_read(display);
    return false;
  }
  // A hang-up shows as readable, and the read then fails.
  if (wl_display_read_events(display) < 0) sink.Lost();
  return true;
}

// One round: the queue, the screen, then data or the timeout.
bool Round(const Connection& connection, std::int64_t left, EventSink& sink) {
  wl_display* display = connection.display();
  DispatchQueued(display, sink);
  sink.Show();
  Flush(display, connection.fd(), sink);
  const bool read = ReadEvents(display, connection.fd(), left, sink);
  if (wl_display_dispatch_pending(display) < 0) sink.Lost();
  return read;
}

}  // namespace

void DrainEvents(const Connection& connection, EventSink& sink) {
  while (!sink.Finished() && Round(connection, 0, sink)) {
  }
}

void RunEvents(const Connection& connection, TickSchedule& schedule, EventSink& sink) {
  while (!sink.Finished()) {
    std::int64_t left = -1;
    if (schedule.running())
      left = std::max<std::int64_t>(schedule.due() - MonotonicNow(), 0);
    if (Round(connection, left, sink) || sink.Finished()) continue;
    if (schedule.TakeDue(MonotonicNow())) sink.Tick();
  }
}

}  // namespace veskaro::wayland
