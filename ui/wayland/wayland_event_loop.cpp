#include "ui/wayland/wayland_event_loop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "ui/posix/posix_clock.h"

namespace veskaro::wayland {

namespace {

// The connection is gone: the reader stops first, so that no thread
// outlives it however the sink ends the program.
void GiveUp(const Connection& connection, EventSink& sink) {
  connection.reader().Stop();
  sink.Lost();
}

// Handles what waits: the window's events first, since its state (its
// configures, its frames, its scale) is what input is handled in, then the
// seat's, as the reader filed them.
void Dispatch(const Connection& connection, EventSink& sink) {
  Inbox& inbox = connection.inbox();
  inbox.Collect();
  if (wl_display_dispatch_pending(connection.display()) < 0) GiveUp(connection, sink);
  inbox.Deliver();
}

// Sends what the program asked for; a full socket waits for room.
void Flush(const Connection& connection, EventSink& sink) {
  while (wl_display_flush(connection.display()) < 0) {
    if (errno != EAGAIN) GiveUp(connection, sink);
    pollfd out{connection.fd(), POLLOUT, 0};
    if (poll(&out, 1, -1) < 0 && errno != EINTR) GiveUp(connection, sink);
  }
}

// Waits up to `left` ns (-1: no limit) for the reader to have read or the
// sink's descriptors to have data; whether the reader had. What is still
// in the socket is read in a moment: a drain waits for it too.
bool Wait(const Connection& connection, std::int64_t left, EventSink& sink,
          std::vector<pollfd>& fds) {
  Reader& reader = connection.reader();
  if (reader.lost()) GiveUp(connection, sink);
  pollfd socket{connection.fd(), POLLIN, 0};
  if (left == 0 && poll(&socket, 1, 0) > 0) left = -1;
  fds.assign(1, pollfd{reader.fd(), POLLIN, 0});
  sink.AddWaits(fds, left);
  const timespec timeout = TimespecOf(left);
  if (ppoll(fds.data(), fds.size(), left >= 0 ? &timeout : nullptr, nullptr) < 0) {
    for (pollfd& f : fds) f.revents = 0;
  }
  const bool read = fds.front().revents != 0;
  if (read) reader.Taken();
  if (reader.lost()) GiveUp(connection, sink);
  sink.AfterWait(fds);
  return read;
}

// One round: what waits, the screen, then the reader or the timeout.
bool Round(const Connection& connection, std::int64_t left, EventSink& sink,
           std::vector<pollfd>& fds) {
  Dispatch(connection, sink);
  sink.Show();
  sink.Settle();
  Flush(connection, sink);
  const bool read = Wait(connection, left, sink, fds);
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
