#pragma once

#include <cstdint>

namespace veskaro {

// When a periodic timer is due, for event loops that wait with a timeout.
// Times are nanoseconds of a monotonic clock.
class TickSchedule {
 public:
  // How late a tick may come and still keep the rhythm: the usual lateness
  // of a woken process, well under a millisecond, costs the mean period
  // nothing. At most half the period.
  static constexpr std::int64_t kKeptLateness = 1'000'000;

  // The first tick falls one period after `now`.
  void Start(std::int64_t now, std::int32_t periodMs) noexcept;
  void Stop() noexcept { running_ = false; }
  bool running() const noexcept { return running_; }
  // Only meaningful while running.
  std::int64_t due() const noexcept { return due_; }

  // Whether a tick is due at `now`. A tick a little late keeps the rhythm;
  // one later than that (a stall: ticks missed in it merge into this one)
  // starts it afresh, so that the next falls a whole period after it and
  // two ticks never come closer than the period less the kept lateness.
  bool TakeDue(std::int64_t now) noexcept;

 private:
  std::int64_t period_ = 0;
  std::int64_t due_ = 0;
  bool running_ = false;
};

}  // namespace veskaro
