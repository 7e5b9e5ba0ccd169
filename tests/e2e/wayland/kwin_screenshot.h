#pragma once

#include <string>

#include "tests/support/image.h"

namespace veskaro::e2e {

// The whole workspace at device resolution, without the pointer, from kwin's
// ScreenShot2 D-Bus interface on the session bus at `busAddress`. Throws
// when kwin does not answer or sends no picture.
Image CaptureWorkspace(const std::string& busAddress);

}  // namespace veskaro::e2e
