#pragma once

#include "ui/keys.h"
#include "ui/x11/x11_xlib.h"

namespace veskaro::x11 {

// The keys that the shared key rules tell apart, from an unshifted keysym.
inline Key KeyOf(KeySym sym) {
  switch (sym) {
    case XK_Tab:
    case XK_ISO_Left_Tab:
      return Key::Tab;
    case XK_Escape:
      return Key::Escape;
    case XK_Return:
    case XK_KP_Enter:
      return Key::Return;
    case XK_F1:
      return Key::F1;
    case XK_space:
      return Key::Space;
    default:
      return Key::Other;
  }
}

}  // namespace veskaro::x11
