/*
 * Reads CLOCK_MONOTONIC as one 64-bit count of nanoseconds.
 */
#include "ui/posix/posix_clock.h"

#include <time.h>

namespace veskaro {

std::int64_t MonotonicNow() noexcept {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

}  // namespace veskaro
