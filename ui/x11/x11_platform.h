#pragma once

#include "ui/platform.h"

namespace veskaro {

// The X11 backend on the display that DISPLAY names; when none answers, why.
PlatformStart CreateX11Platform();

}  // namespace veskaro
