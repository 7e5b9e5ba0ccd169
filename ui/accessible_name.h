#pragma once

#include <string_view>

#include "ui/window_description.h"

namespace veskaro {

// What assistive technologies call a control that shows no caption: its
// declared name without the number that tells it from its siblings, so the
// canvas "画板1" is read as "画板" on every platform.
constexpr std::string_view AccessibleName(const ControlEntry& control) {
  if (!control.caption.empty()) return control.caption;
  std::string_view name = control.name;
  while (!name.empty() && name.back() >= '0' && name.back() <= '9') name.remove_suffix(1);
  return name;
}

}  // namespace veskaro
