/*
 * Reads CLOCK_MONOTONIC and folds seconds and nanoseconds into one nanosecond count.
 */
#include "ui/x11/x11_clock.h"

#include <time.h>

namespace veskaro::x11 {

std::int64_t MonotonicNow() noexcept {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

}  // namespace veskaro::x11
