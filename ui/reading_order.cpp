/*
 * Orders the visible non-timer controls into rows. They are sorted by top, grouped into rows whose
 * bottom grows with each member, then sorted by row and left. Stable sorts keep the description's
 * order for ties.
 */
#include "ui/reading_order.h"

#include <algorithm>

namespace veskaro {

namespace {

struct Placed {
  const ControlEntry* control;
  int row;
};

}  // namespace

ReadingOrder MakeReadingOrder(const WindowDescription& description) {
  std::array<Placed, 4> placed{};
  std::size_t count = 0;
  for (const ControlEntry& c : description.controls) {
    if (c.visible && c.kind != ControlKind::Timer) placed[count++] = {&c, 0};
  }
  const auto end = placed.begin() + static_cast<std::ptrdiff_t>(count);
  std::stable_sort(placed.begin(), end, [](const Placed& a, const Placed& b) {
    return a.control->rect.top < b.control->rect.top;
  });
  int row = -1;
  std::int32_t rowBottom = 0;
  for (auto p = placed.begin(); p != end; ++p) {
    const Rect& r = p->control->rect;
    // For example, tops 0, 10 and 40 with bottoms 30, 20 and 60: the second control starts at 10 <
    // 30 and joins row 0, and the third starts at 40 ≥ 30 and begins row 1.
    if (row < 0 || r.top >= rowBottom) {
      ++row;
      rowBottom = r.bottom();
    }
    rowBottom = std::max(rowBottom, r.bottom());
    p->row = row;
  }
  std::stable_sort(placed.begin(), end, [](const Placed& a, const Placed& b) {
    return a.row != b.row ? a.row < b.row : a.control->rect.left < b.control->rect.left;
  });
  ReadingOrder order;
  for (auto p = placed.begin(); p != end; ++p)
    order.members[order.size++] = p->control->id;
  return order;
}

}  // namespace veskaro
