#include "ui/wayland/wayland_event_loop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "ui/posix/posix_clock.h"

namespace veskaro::wayland {

namespace {

// Handles what the queue holds; the reader may add to it meanwhile.
void Dispatch(wl_display* display, EventSink& sink) {
  if (wl_display_dispatch_pending(display) < 0) sink.Lost();
}

// Sends what the program asked for; a full socket waits for room.
void Flush(wl_display* display, int fd, EventSink& sink) {
  while (wl_display_flush(display) < 0) {
    if (errno != EAGAIN) sink.Lost();
    pollfd out{fd, POLLOUT, 0};
    if (poll(&out, 1, -1) < 0 && errno != EINTR) sink.Lost();
  }
}

// Waits up to `left` ns (-1: no limit) for the reader to have read or the
// sink's descriptors to have data; whether the reader had. Data still in
// the socket comes in a moment: a drain waits for it too.
bool Wait(const Connection& connection, std::int64_t left, EventSink& sink,
          std::vector<pollfd>& fds) {
  const Reader& reader = connection.reader();
  pollfd socket{connection.fd(), POLLIN, 0};
  if (left == 0 && poll(&socket, 1, 0) > 0) left = -1;
  fds.assign(1, pollfd{reader.fd(), POLLIN, 0});
  sink.AddWaits(fds, left);
  const timespec timeout = TimespecOf(left);
  if (ppoll(fds.data(), fds.size(), left >= 0 ? &timeout : nullptr, nullptr) < 0) {
    for (pollfd& f : fds) f.revents = 0;
  }
  const bool ready = fds.front().revents != 0;
  if (ready) reader.Taken();
  if (reader.lost()) sink.Lost();
  sink.AfterWait(fds);
  return ready;
}

// One round: the queue, the screen, then the reader or the timeout.
bool Round(const Connection& connection, std::int64_t left, EventSink& sink,
           std::vector<pollfd>& fds) {
  wl_display* display = connection.display();
  Dispatch(display, sink);
  sink.Show();
  sink.Settle();
  Flush(display, connection.fd(), sink);
  const bool read = Wait(connection, left, sink, fds);
  Dispatch(display, sink);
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
