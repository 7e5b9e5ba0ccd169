#pragma once

#include <array>
#include <cstddef>

#include "ui/window_description.h"

namespace veskaro {

// The controls a user can see, as a sighted reader meets them.
struct ReadingOrder {
  std::array<ControlId, 4> members{};
  std::size_t size = 0;
};

// Rows from the top, each read from the left. A control starts a new row
// once it lies wholly below every control of the row before; timers and
// hidden controls are left out.
ReadingOrder MakeReadingOrder(const WindowDescription& description);

}  // namespace veskaro
