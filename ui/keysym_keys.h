#pragma once

#include <cstdint>

#include "ui/keys.h"

namespace veskaro {

// The keys that the shared key rules tell apart, from an unshifted keysym:
// X11's KeySym and xkbcommon's xkb_keysym_t are the same numbers.
Key KeyOfKeysym(std::uint32_t keysym);

}  // namespace veskaro
