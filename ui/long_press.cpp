/*
 * Tracks one finger as a possible long press. Down arms a deadline and an origin, Moved disarms it
 * once the finger strays past the slop, and TakeHeld reports the deadline reached just once.
 */
#include "ui/long_press.h"

#include <algorithm>
#include <cstdlib>

namespace veskaro {

void LongPress::Down(std::int64_t now, std::int32_t x, std::int32_t y) noexcept {
  waiting_ = true;
  due_ = now + kHoldNs;
  x_ = x;
  y_ = y;
}

bool LongPress::Moved(std::int32_t x, std::int32_t y) noexcept {
  // Positions are in 256ths of a pixel, so 8 pixels of slop is 2048 units.
  constexpr std::int64_t kSlopFixed = std::int64_t{kSlop} * 256;
  if (std::llabs(std::int64_t{x} - x_) > kSlopFixed ||
      std::llabs(std::int64_t{y} - y_) > kSlopFixed)
    waiting_ = false;
  return waiting_;
}

std::int64_t LongPress::DueIn(std::int64_t now) const noexcept {
  return waiting_ ? std::max<std::int64_t>(due_ - now, 0) : -1;
}

bool LongPress::TakeHeld(std::int64_t now) noexcept {
  if (!waiting_ || now < due_) return false;
  waiting_ = false;
  return true;
}

}  // namespace veskaro
