#pragma once

#include <algorithm>
#include <optional>

#include "ui/window_description.h"

namespace veskaro::wayland {

// A part of a picture that changed, as one box in device pixels.
class Damage {
 public:
  void Add(const Rect& r) noexcept {
    if (r.width <= 0 || r.height <= 0) return;
    if (!box_) {
      box_ = r;
      return;
    }
    const int left = std::min(box_->left, r.left), top = std::min(box_->top, r.top);
    const int right = std::max(box_->right(), r.right());
    const int bottom = std::max(box_->bottom(), r.bottom());
    box_ = Rect{left, top, right - left, bottom - top};
  }
  const std::optional<Rect>& box() const noexcept { return box_; }
  void Clear() noexcept { box_.reset(); }

 private:
  std::optional<Rect> box_;
};

}  // namespace veskaro::wayland
