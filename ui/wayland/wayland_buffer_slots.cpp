/*
 * Tracks, for each buffer, what it lacks of the picture and whether the compositor holds it,
 * together with the damage not yet sent. Changed adds to both, Sent clears one slot and hands over
 * the damage, and the idle checks decide when memory may go.
 */
#include "ui/wayland/wayland_buffer_slots.h"

#include <algorithm>

namespace veskaro::wayland {

namespace {

Rect Within(const Rect& box, const Rect& size) {
  // Clips to the buffer: a box at -5,-5 of 10x10 on a 100x100 buffer becomes 0,0 of 5x5.
  const int left = std::max(box.left, 0), top = std::max(box.top, 0);
  const int right = std::min(box.right(), size.width);
  const int bottom = std::min(box.bottom(), size.height);
  return {left, top, right - left, bottom - top};
}

}  // namespace

void BufferSlots::Renewed(const Rect& size) noexcept {
  size_ = {0, 0, size.width, size.height};
  for (Slot& slot : slots_) {
    slot = Slot{};
    slot.stale.Add(size_);
  }
  last_.reset();
  unsent_.Clear();
  unsent_.Add(size_);
}

void BufferSlots::Changed(const Rect& box) noexcept {
  const Rect inside = Within(box, size_);
  unsent_.Add(inside);
  for (Slot& slot : slots_) slot.stale.Add(inside);
}

std::optional<int> BufferSlots::Next() const noexcept {
  if (last_ && !slots_[*last_].held) return last_;
  // Scans in index order, so the lowest free slot wins when the last one is held.
  for (int i = 0; i < kCount; ++i) {
    if (!slots_[i].held) return i;
  }
  return std::nullopt;
}

Rect BufferSlots::Sent(int slot, std::int64_t now) noexcept {
  Slot& s = slots_[slot];
  s.stale.Clear();
  s.discarded = false;
  s.held = true;
  last_ = slot;
  lastSentAt_ = now;
  idleDone_ = false;
  // With nothing unsent, the damage is an empty box at 0,0.
  const Rect damage = unsent_.box().value_or(Rect{});
  unsent_.Clear();
  return damage;
}

bool BufferSlots::Whole() const noexcept {
  return last_ && !slots_[*last_].stale.box() && !pending();
}

bool BufferSlots::Spare(int slot) const noexcept {
  const Slot& s = slots_[slot];
  return slot != last_ && !s.discarded && !s.held;
}

void BufferSlots::Discarded(int slot) noexcept {
  slots_[slot].discarded = true;
  // Stale in full, so the next Attach of this slot repaints all of it.
  slots_[slot].stale.Add(size_);
}

// A buffer the compositor still holds is let go when it is released, which
// wakes the loop.
std::int64_t BufferSlots::IdleDueIn(std::int64_t now, bool more) const noexcept {
  // With `more`, a whole last buffer counts as memory that may go; otherwise some other slot must
  // be Spare.
  bool spare = more && Whole();
  for (int i = 0; i < kCount; ++i) spare = spare || Spare(i);
  if (pending() || idleDone_ || !spare) return -1;
  // Sent at 1.0 s and asked at 1.1 s gives 150 ms; once the pause has passed it stays 0, never
  // negative.
  return std::max<std::int64_t>(lastSentAt_ + kIdlePauseNs - now, 0);
}

}  // namespace veskaro::wayland
