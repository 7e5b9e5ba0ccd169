#pragma once

#include <cstdint>

namespace veskaro {

// A finger's press held still: where a right click opens a menu, a finger
// held this long without going further than the slop from where it came
// down opens it, as toolkits' long press does (GTK's half second and drag
// threshold). A finger that goes further, or lifts first, is an ordinary
// press. Positions are in 256ths of a logical pixel, times monotonic
// nanoseconds.
class LongPress {
 public:
  static constexpr std::int64_t kHoldNs = 500'000'000;
  // How far the finger may go, in logical pixels, along either axis.
  static constexpr int kSlop = 8;

  void Down(std::int64_t now, std::int32_t x, std::int32_t y) noexcept;
  // The finger is at (x, y) now; whether the long press still may come.
  bool Moved(std::int32_t x, std::int32_t y) noexcept;
  // Lifted, cancelled or taken over: no long press comes.
  void End() noexcept { waiting_ = false; }
  // A finger is down that may still become a long press.
  bool waiting() const noexcept { return waiting_; }
  // Nanoseconds from `now` until it becomes one; -1 when none may.
  std::int64_t DueIn(std::int64_t now) const noexcept;
  // Whether it became one by `now`: true once, then it is over.
  bool TakeHeld(std::int64_t now) noexcept;

 private:
  bool waiting_ = false;
  std::int64_t due_ = 0;
  std::int32_t x_ = 0, y_ = 0;
};

}  // namespace veskaro
