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

// With a read prepared: waits up to `left` ns (-1: no limit) for data on
// the connection or the sink's descriptors, and reads the connection's into
// the queue; whether any came there.
bool ReadEvents(wl_display* display, int fd, std::int64_t left, EventSink& sink,
                std::vector<pollfd>& fds) {
  fds.assign(1, pollfd{fd, POLLIN, 0});
  sink.AddWaits(fds, left);
  const timespec timeout = TimespecOf(left);
  if (ppoll(fds.data(), fds.size(), left >= 0 ? &timeout : nullptr, nullptr) < 0) {
    for (pollfd& f : fds) f.revents = 0;
  }
  const bool ready = fds.front().revents != 0;
  // A hang-up shows as readable, and the read then fails.
  if (!ready)
    wl_display_cancel_read(display);
  else if (wl_display_read_events(display) < 0)
    sink.Lost();
  sink.AfterWait(fds);
  return ready;
}

// One round: the queue, the screen, then data or the timeout.
bool Round(const Connection& connection, std::int64_t left, EventSink& sink,
           std::vector<pollfd>& fds) {
  wl_display* display = connection.display();
  DispatchQueued(display, sink);
  // Neither reads the connection: the read prepared stays valid.
  sink.Show();
  sink.Settle();
  Flush(display, connection.fd(), sink);
  const bool read = ReadEvents(display, connection.fd(), left, sink, fds);
  if (wl_display_dispatch_pending(display) < 0) sink.Lost();
  return read;
}

}  // namespace

void DrainEvents(const Connection& connection, EventSink& sink) {
  std::vector<pollfd> fds;
  while (!sink.Finished() && Round(connection, 0, sink, fds)) {
  }
}

void RunEvents(const Connection& connection, TickSchedule& schedule, EventSink& sink) {
  std::vector<pollfd> fds;
  while (!sink.Finished()) {
    std::int64_t left = -1;
    if (schedule.running())
      left = std::max<std::int64_t>(schedule.due() - MonotonicNow(), 0);
    if (Round(connection, left, sink, fds) || sink.Finished()) continue;
    if (schedule.TakeDue(MonotonicNow())) sink.Tick();
  }
}

}  // namespace veskaro::wayland
