#pragma once

#include <cstdint>
#include <optional>

namespace veskaro {

// A device that presses, as a backend tells them apart: the mouse (each
// pointer the system gives), a finger, a pen. Numbers are the backend's,
// never reused for another device of the same kind.
struct PressDevice {
  enum class Kind : std::uint8_t { Mouse, Finger, Pen };
  Kind kind;
  std::uint64_t number;
  friend bool operator==(const PressDevice&, const PressDevice&) = default;
};

// One stroke at a time, whatever draws it: the first device down owns the
// press until it lets go, and the others are not heard meanwhile, so that
// no device continues or ends a stroke it did not begin.
class OneStroke {
 public:
  // Whether the press goes on: no other device was down. It then owns the
  // stroke; pressed again while down (a release lost on its way), it still
  // does.
  bool Press(PressDevice device) noexcept;
  // Whether the device's moves go on: it is the one down, or none is.
  bool Moves(PressDevice device) const noexcept { return !down_ || *down_ == device; }
  // Whether the release goes on: its device was the one down.
  bool Release(PressDevice device) noexcept { return Let(device); }
  // The device can no longer deliver its release (taken away, gone, out of
  // reach); whether it was the one down, so that its release is to be made
  // in its stead.
  bool Lost(PressDevice device) noexcept { return Let(device); }
  std::optional<PressDevice> down() const noexcept { return down_; }

 private:
  bool Let(PressDevice device) noexcept;

  std::optional<PressDevice> down_;
};

}  // namespace veskaro
