#pragma once

#include "ui/double_click.h"
#include "ui/scale.h"
#include "ui/x11/x11_connection.h"

namespace veskaro::x11 {

// What the program takes from the desktop, once, at start.
struct DesktopSettings {
  DoubleClickSettings doubleClicks;
  Scale scale;
};

// The double-click time and distance from the XSETTINGS manager, and the
// scale from the Xft.dpi resource or else from that manager; the defaults
// where neither says.
DesktopSettings ReadDesktopSettings(const Connection& connection);

}  // namespace veskaro::x11
