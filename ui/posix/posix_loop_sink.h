#pragma once

#include <poll.h>

#include <cstdint>
#include <span>
#include <vector>

namespace veskaro {

// What a backend's poll loop hands its platform beside the window system's
// own events.
class LoopSink {
 public:
  virtual void Tick() = 0;
  virtual bool Finished() const = 0;
  // Puts on screen what the events handled so far drew, before the loop
  // reads or waits for more; what it holds back for later, AddWaits wakes
  // for.
  virtual void Show() = 0;
  // Once the waiting events are handled (and shown), outside any handler.
  virtual void Settle() {}
  // More descriptors to wait on beside the connection, and a shorter limit
  // (nanoseconds; -1 for none); then, after the wait and outside any read,
  // what became of them (all the descriptors, the loop's own first: the
  // connection's, or its reader's, as AddWaits left them).
  virtual void AddWaits(std::vector<pollfd>& /*fds*/, std::int64_t& /*limit*/) {}
  virtual void AfterWait(std::span<const pollfd> /*fds*/) {}

 protected:
  ~LoopSink() = default;
};

}  // namespace veskaro
