#pragma once

#include <time.h>

#include <cstdint>

namespace veskaro {

// Nanoseconds of CLOCK_MONOTONIC: the clock of the tick schedule and of the
// waits of the backends without timers of their own.
std::int64_t MonotonicNow() noexcept;

// A wait of `ns` nanoseconds (at least 0) as ppoll takes it.
constexpr timespec TimespecOf(std::int64_t ns) noexcept {
  return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace veskaro
