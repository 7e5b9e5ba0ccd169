#include "ui/wayland/wayland_input_backlog.h"

namespace veskaro::wayland {

namespace {

using Kind = InputRecord::Kind;

// The move at the end, or just before the frame at the end; else null.
InputRecord* LastMove(std::vector<InputRecord>& records) {
  auto at = records.rbegin();
  if (at != records.rend() && at->kind == Kind::PointerFrame) ++at;
  return at != records.rend() && at->kind == Kind::PointerMotion ? &*at : nullptr;
}

}  // namespace

void InputBacklog::File(const InputRecord& record) {
  const std::lock_guard lock(mutex_);
  if (record.kind == Kind::PointerFrame && !records_.empty() &&
      records_.back().kind == Kind::PointerFrame) {
    return;
  }
  if (record.kind == Kind::PointerMotion && records_.size() >= pileUp_) {
    if (InputRecord* move = LastMove(records_)) {
      *move = record;
      return;
    }
  }
  records_.push_back(record);
}

void InputBacklog::TakeInto(std::vector<InputRecord>& into) {
  const std::lock_guard lock(mutex_);
  if (into.empty()) {
    // The storage swapped in takes the next records: none is allocated
    // while the two keep turns.
    into.swap(records_);
  } else {
    into.insert(into.end(), records_.begin(), records_.end());
    records_.clear();
  }
}

}  // namespace veskaro::wayland
