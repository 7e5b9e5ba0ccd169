#include "ui/x11/x11_event_loop.h"

#include <malloc.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "ui/posix/posix_clock.h"

namespace veskaro::x11 {

namespace {

// Sleeps until the connection (or another of the sink's descriptors) is
// readable or the tick is due. The caller has just seen XPending return 0,
// and XPending flushed: calling XFlush here could pull an event into Xlib's
// queue, and the loop would sleep on it.
void Wait(int fd, const TickSchedule& schedule, EventSink& sink,
          std::vector<pollfd>& fds) {
  fds.assign(1, pollfd{fd, POLLIN, 0});
  std::int64_t left = -1;
  if (schedule.running())
    left = std::max<std::int64_t>(schedule.due() - MonotonicNow(), 0);
  sink.AddWaits(fds, left);
  const timespec timeout = TimespecOf(left);
  // A hang-up shows as readable; the next XPending then meets the lost
  // connection and its handler ends the program.
  if (ppoll(fds.data(), fds.size(), left >= 0 ? &timeout : nullptr, nullptr) < 0) {
    for (pollfd& f : fds) f.revents = 0;
  }
  sink.AfterWait(fds);
}

// Quirk: X queues every move, where Windows hands over only the newest:
// replaces `move` by the last of the moves for the same window that wait
// directly behind it, so a flood of moves never backs the program up.
void TakeNewestMove(Display* display, XMotionEvent& move) {
  while (XEventsQueued(display, QueuedAfterReading) > 0) {
    XEvent next;
    XPeekEvent(display, &next);
    if (next.type != MotionNotify || next.xmotion.window != move.window ||
        next.xmotion.send_event) {
      return;
    }
    XNextEvent(display, &next);
    move = next.xmotion;
  }
}

}  // namespace

void DrainEvents(Display* display, EventSink& sink) {
  while (!sink.Finished()) {
    // Xlib reads the connection in batches: at most one copy to the screen a batch.
    if (XEventsQueued(display, QueuedAlready) == 0) {
      sink.Show();
      if (XPending(display) == 0) return;
    }
    XEvent event;
    XNextEvent(display, &event);
    // A forged move is the sink's to drop, never to merge into.
    if (event.type == MotionNotify && !event.xmotion.send_event) {
      TakeNewestMove(display, event.xmotion);
    }
    sink.Dispatch(event);
  }
}

void RunEvents(const Connection& connection, TickSchedule& schedule, EventSink& sink) {
  std::vector<pollfd> fds;
  bool slept = false;
  while (!sink.Finished()) {
    DrainEvents(connection.display(), sink);
    if (sink.Finished()) return;
    sink.Settle();
    // Settling may have read events off the connection: they come first.
    if (XEventsQueued(connection.display(), QueuedAlready) > 0) continue;
    if (schedule.TakeDue(MonotonicNow())) {
      sink.Tick();
      continue;  // back through XPending, which flushes what the tick drew
    }
    // Start-up leaves much of the heap free (the font configuration's parse
    // above all): give it back to the system at the first sleep.
    if (!slept) malloc_trim(0);
    slept = true;
    Wait(connection.fd(), schedule, sink, fds);
  }
}

}  // namespace veskaro::x11
