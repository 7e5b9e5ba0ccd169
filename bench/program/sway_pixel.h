#pragma once

#include <optional>

#include "tests/e2e/wayland/sway_session.h"
#include "tests/support/temp_dir.h"

namespace veskaro::bench {

// One pixel of a sway session's layout, read back by grim capturing that
// pixel alone: a few milliseconds a look, which a flood of many thousand
// moves dwarfs.
class SwayPixel {
 public:
  SwayPixel(const e2e::SwaySession& sway, e2e::Point at);

  e2e::Rgb Read() const;
  // The moment (NowMs) it was seen `colour`, or nothing by the deadline.
  std::optional<double> WaitFor(e2e::Rgb colour, double deadlineMs) const;

 private:
  e2e::Launch grim_;
  e2e::TempDir folder_;
};

}  // namespace veskaro::bench
