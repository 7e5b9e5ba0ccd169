/*
 * Converts the period to nanoseconds and moves the due time forward on each tick that is taken.
 */
#include "ui/tick_schedule.h"

#include <algorithm>

namespace veskaro {

void TickSchedule::Start(std::int64_t now, std::int32_t periodMs) noexcept {
  period_ = std::int64_t{periodMs} * 1'000'000;
  due_ = now + period_;
  running_ = period_ > 0;
}

bool TickSchedule::TakeDue(std::int64_t now) noexcept {
  if (!running_ || now < due_) return false;
  const std::int64_t kept = std::min(kKeptLateness, period_ / 2);
  // With a period of 10 ms and due at 100 ms, a tick at 100.5 ms moves due to 110 ms, and one at
  // 102 ms moves it to 112 ms.
  due_ = now - due_ <= kept ? due_ + period_ : now + period_;
  return true;
}

}  // namespace veskaro
