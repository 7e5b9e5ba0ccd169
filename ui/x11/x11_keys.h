#pragma once

#include <cstdint>

#include "ui/keysym_keys.h"
#include "ui/x11/x11_xlib.h"

namespace veskaro::x11 {

// The keys that the shared key rules tell apart, from an unshifted keysym.
inline Key KeyOf(KeySym sym) { return KeyOfKeysym(static_cast<std::uint32_t>(sym)); }

}  // namespace veskaro::x11
