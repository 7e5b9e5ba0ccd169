#include "ui/wayland/wayland_event_loop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "ui/posix/posix_clock.h"

namespace veskaro::wayland {

namespace {

// Under a flood the compositor gives up on a client whose socket fills;
// reading is far cheaper than handling what was read, so the loop reads
// everything waiting into the queues before it handles any input, and the
// socket empties even while the handling falls behind. Far more than the
// socket holds, yet a bound on what a compositor faster than the reading
// could pile up in the queues between two rounds.
constexpr int kMostReadsAhead = 256;

// Handles what the queues hold: the rest first, since the window's state
// (its configures, its frames, its scale) is what input is handled in.
void Dispatch(const Connection& connection, EventSink& sink) {
  wl_display* display = connection.display();
  if (wl_display_dispatch_pending(display) < 0) sink.Lost();
  if (wl_display_dispatch_queue_pending(display, connection.inputQueue()) < 0)
    sink.Lost();
}

// Handles what the queues hold, until they are empty and a read may begin.
void DispatchQueued(const Connection& connection, EventSink& sink) {
  do {
    Dispatch(connection, sink);
  } while (wl_display_prepare_read(connection.display()) != 0);
}

// After a read: whatever else is waiting on the connection, unhandled.
void ReadAhead(const Connection& connection, EventSink& sink) {
  wl_display* display = connection.display();
  pollfd in{connection.fd(), POLLIN, 0};
  for (int reads = 0; reads < kMostReadsAhead && poll(&in, 1, 0) > 0; ++reads) {
    // A read needs the main queue empty; it holds few events, and cheap.
    while (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) sink.Lost();
    }
    // A hang-up shows as readable, and the read then fails.
    if (wl_display_read_events(display) < 0) sink.Lost();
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
  DispatchQueued(connection, sink);
  // Neither reads the connection: the read prepared stays valid.
  sink.Show();
  sink.Settle();
  Flush(display, connection.fd(), sink);
  const bool read = ReadEvents(display, connection.fd(), left, sink, fds);
  if (read) ReadAhead(connection, sink);
  Dispatch(connection, sink);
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
