#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "ui/wayland/wayland_damage.h"
#include "ui/window_description.h"

namespace veskaro::wayland {

// The policy of a surface's buffer chain, with no Wayland in it: which
// buffer to draw into next, what each lacks of the picture, and which may
// give its memory back at idle. A buffer the compositor holds is never
// drawn into: it may be on screen this moment.
class BufferSlots {
 public:
  static constexpr int kCount = 2;
  // How long the chain is idle before memory goes: long enough that
  // drawing at a slow pace does not give it back and fault it in again and
  // again.
  static constexpr std::int64_t kIdlePauseNs = 250'000'000;

  // Every slot has a new buffer of `size` device pixels: each lacks all of
  // it, all of it is to be sent, and none is held or was sent.
  void Renewed(const Rect& size) noexcept;
  // `box` of the picture changed: every buffer lacks it, and it is to be
  // sent. What falls beyond the buffers is no one's.
  void Changed(const Rect& box) noexcept;
  bool pending() const noexcept { return unsent_.box().has_value(); }
  // The slot to bring up to date and send: the one sent last when it is
  // free, since it lacks the least, else a free one; none while each is
  // held.
  std::optional<int> Next() const noexcept;
  // What `slot` lacks of the picture.
  const std::optional<Rect>& Stale(int slot) const noexcept {
    return slots_[slot].stale.box();
  }
  // `slot`, brought up to date, went to the compositor at `now` (monotonic
  // ns), which holds it until it lets it go; returns the damage it went
  // with: all that changed since the last one went.
  Rect Sent(int slot, std::int64_t now) noexcept;
  void Released(int slot) noexcept { slots_[slot].held = false; }
  bool held(int slot) const noexcept { return slots_[slot].held; }
  // The slot sent last, whatever it lacks.
  std::optional<int> last() const noexcept { return last_; }
  // Whether the slot sent last holds the whole picture: nothing changed
  // since, and it lacks nothing.
  bool Whole() const noexcept;

  // Nanoseconds from `now` until memory is due to go; -1 while none is. It
  // goes once the chain has been idle for the pause: the spare buffers',
  // and with `more` what the buffer sent last may stand in for, if it is
  // whole.
  std::int64_t IdleDueIn(std::int64_t now, bool more) const noexcept;
  // Whether `slot`'s memory may go: free, not the one sent last, not gone
  // already.
  bool Spare(int slot) const noexcept;
  // `slot`'s memory went: it lacks all of the picture until drawn again.
  void Discarded(int slot) noexcept;
  // Memory was given back, or tried to be: not again until the next send,
  // so that a failure is not tried again in a spin.
  void IdleDone() noexcept { idleDone_ = true; }

 private:
  struct Slot {
    Damage stale;  // what it lacks of the picture
    bool held = false;
    bool discarded = false;
  };

  std::array<Slot, kCount> slots_{};
  std::optional<int> last_;
  Damage unsent_;  // what changed since the last one went
  Rect size_{};
  std::int64_t lastSentAt_ = 0;
  bool idleDone_ = false;
};

}  // namespace veskaro::wayland
