#pragma once

#include <cstdint>

namespace veskaro {

// Nanoseconds of CLOCK_MONOTONIC: the clock of the tick schedule and of the
// waits of the backends without timers of their own.
std::int64_t MonotonicNow() noexcept;

}  // namespace veskaro
