#pragma once

#include "ui/platform.h"

namespace veskaro {

// The Win32 backend of this process.
PlatformStart CreateWin32Platform();

}  // namespace veskaro
