#pragma once

#include "tests/e2e/wayland/sway_session.h"
#include "tests/support/pen.h"

namespace veskaro::e2e {

// A pen on the canvas of the Wayland program's window, at the layout's
// top-left corner at scale 1, through the session's virtual pointer.
class SwayPen final : public PenTarget {
 public:
  explicit SwayPen(SwaySession& sway) : sway_(sway) {}

  void MoveTo(Point canvas) override;
  // Where the last move left the pointer: a look at the canvas moves it
  // off, since grim shows it.
  void Press() override;
  void Release() override;
  bool Black(Point canvas) override;

 private:
  SwaySession& sway_;
  Point at_{0, 0};  // the layout's pixel the pen is over
};

}  // namespace veskaro::e2e
