#pragma once

#include <cstdint>

namespace veskaro {

// When drawing kept off screen may be copied onto it. The first copy after
// a quiet spell goes at once; under a stream of moves, copies come at most
// once a period, so that the server copies a batch of lines and lifts the
// pointer's sprite for it once, not at every line. The period is shorter
// than a frame of any common display, so nobody sees the wait. Times are
// nanoseconds of a monotonic clock.
class ShowPace {
 public:
  static constexpr std::int64_t kPeriod = 4'000'000;

  // Whether a copy may go at `now`; if so, it counts as made then.
  bool TakeDue(std::int64_t now) noexcept {
    if (shown_ && now - shownAt_ < kPeriod) return false;
    shown_ = true;
    shownAt_ = now;
    return true;
  }
  // Nanoseconds from `now` until a copy may go; 0 when it may go now.
  std::int64_t DueIn(std::int64_t now) const noexcept {
    if (!shown_ || now - shownAt_ >= kPeriod) return 0;
    return shownAt_ + kPeriod - now;
  }

 private:
  bool shown_ = false;
  std::int64_t shownAt_ = 0;
};

}  // namespace veskaro
