#pragma once

#include <poll.h>

#include <atomic>
#include <memory>
#include <thread>

#include "ui/wayland/wayland_handles.h"

namespace veskaro::wayland {

// Reads the connection on a thread of its own, for as long as it lives, and
// wakes the loop through a descriptor. Quirk: sway cuts off a client that
// leaves some 200 KB unread, and under a flood of moves a loop that handles
// them is what a busy machine holds up; a thread that only reads sleeps
// most of the time and is woken at once, so the socket is emptied whenever
// the program is scheduled at all. After each read it dispatches the one
// queue it is given, whose listeners must only file what they get (the
// Inbox's); everything else waits in its queue for the loop.
class Reader {
 public:
  // Null when the thread or its descriptors cannot be had.
  static std::unique_ptr<Reader> Start(wl_display* display, wl_event_queue* queue);
  ~Reader() { Stop(); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Readable once the reader has read, or given up, since the last Taken.
  int fd() const noexcept { return woken_.get(); }
  void Taken() const noexcept;
  // The connection broke, or could not be waited on: the loop must give up.
  bool lost() const noexcept { return lost_.load(std::memory_order_acquire); }
  // Stops the thread, if it still runs, and waits for it: on the way out,
  // a lost connection's too, no thread outlives the reading.
  void Stop() noexcept;

 private:
  Reader(wl_display* display, wl_event_queue* queue) : display_(display), queue_(queue) {}
  void Run() noexcept;
  // Reads once, and files what came; false when the reading is over.
  bool ReadOnce(pollfd (&fds)[2]) noexcept;
  void Lose() noexcept;

  wl_display* display_;
  wl_event_queue* queue_;
  FileOwner woken_;  // for the loop
  FileOwner stop_;   // for the thread
  std::atomic<bool> lost_{false};
  std::thread thread_;  // last: it uses everything above
};

}  // namespace veskaro::wayland
