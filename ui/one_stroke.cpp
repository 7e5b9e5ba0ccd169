/*
 * Press claims the stroke when no other device holds it; Let frees it only for the device holding
 * it.
 */
#include "ui/one_stroke.h"

namespace veskaro {

bool OneStroke::Press(PressDevice device) noexcept {
  if (down_ && *down_ != device) return false;
  down_ = device;
  return true;
}

bool OneStroke::Let(PressDevice device) noexcept {
  if (down_ != device) return false;
  down_.reset();
  return true;
}

}  // namespace veskaro
