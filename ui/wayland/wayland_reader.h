#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "ui/wayland/wayland_handles.h"

namespace veskaro::wayland {

// Reads the connection into its queues on a thread of its own, from start
// to end, and tells the loop through a descriptor of its own. Under a flood
// of input sway cuts off a client whose socket fills; a thread that only
// reads empties it several times faster than the moves come, and, asleep
// most of the time, it is woken at once even on a busy machine, while the
// loop, handling the moves, is what a busy machine holds up.
class Reader {
 public:
  // Null when the thread or its descriptors cannot be had.
  static std::unique_ptr<Reader> Start(wl_display* display);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Readable once events were read since the last Taken.
  int fd() const noexcept { return read_.get(); }
  // Clears fd's readiness.
  void Taken() const noexcept;
  // The connection broke: the loop must give up.
  bool lost() const noexcept { return lost_.load(); }

 private:
  explicit Reader(wl_display* display) : display_(display) {}
  void Run();

  wl_display* display_;
  // Its own, always empty: a read is prepared on an empty queue.
  Owned<wl_event_queue> queue_;
  FileOwner read_;  // counts reads, for the loop
  FileOwner stop_;  // set by the owner
  std::atomic<bool> lost_{false};
  std::thread thread_;  // last: it uses everything above
};

}  // namespace veskaro::wayland
