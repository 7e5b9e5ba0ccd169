#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/x_display.h"

namespace veskaro::e2e {

// The pointer's current shape as the server shows it (XFIXES).
struct PointerImage {
  int width = 0, height = 0, xhot = 0, yhot = 0;
  std::vector<std::uint32_t> argb;
  friend bool operator==(const PointerImage&, const PointerImage&) = default;
};

PointerImage CurrentCursor(const XDisplay& display);

// The committed hand of `size` 32 or 64 (resources/hand*.xbm: a set bit of
// the picture is black, of the mask opaque), as the server shows a pointer.
PointerImage CommittedHand(int size);

// Whether two pointers look the same on screen: every pixel the same at the
// same place around the hot spot, whatever transparent margin either carries.
bool LookTheSame(const PointerImage& a, const PointerImage& b);

}  // namespace veskaro::e2e
