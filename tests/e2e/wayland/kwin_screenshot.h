#pragma once

#include <string>

#include "tests/support/image.h"

namespace veskaro::e2e {

// The whole workspace at device resolution, from kwin's ScreenShot2 D-Bus
// interface on the session bus at `busAddress`, with the pointer on top or
// without it. Throws when kwin does not answer or sends no picture.
Image CaptureWorkspace(const std::string& busAddress, bool withPointer = false);

}  // namespace veskaro::e2e
