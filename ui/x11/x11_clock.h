#pragma once

#include <cstdint>

namespace veskaro::x11 {

// Nanoseconds of CLOCK_MONOTONIC: the clock of the tick schedule and of the
// waits on the window manager.
std::int64_t MonotonicNow() noexcept;

}  // namespace veskaro::x11
