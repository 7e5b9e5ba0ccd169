#pragma once

#include <algorithm>
#include <cstdint>

namespace veskaro::accessible {

// When a backend asks whether the desktop wants accessibility: once, a
// while after the window's first picture, so that neither start-up nor the
// activation that follows it waits for the libraries to load. Times are
// the monotonic clock's nanoseconds.
class StartTime {
 public:
  // The window's first picture is out; later calls change nothing.
  void Painted(std::int64_t now) noexcept {
    if (paintedAt_ < 0) paintedAt_ = now;
  }
  bool painted() const noexcept { return paintedAt_ >= 0; }
  // Nanoseconds until it is to be asked; -1 when not (yet, or any more).
  std::int64_t DueIn(std::int64_t now) const noexcept {
    if (asked_ || paintedAt_ < 0) return -1;
    return std::max<std::int64_t>(paintedAt_ + kDelay - now, 0);
  }
  // Whether it is to be asked now; once true, never again.
  bool TakeDue(std::int64_t now) noexcept {
    if (DueIn(now) != 0) return false;
    asked_ = true;
    return true;
  }

 private:
  static constexpr std::int64_t kDelay = 100'000'000;

  std::int64_t paintedAt_ = -1;
  bool asked_ = false;
};

}  // namespace veskaro::accessible
