#pragma once

#include <string_view>

namespace veskaro::accessible {

// Whether a key is described to assistive technologies by what it types, as
// toolkits do when that shows (or is held with Ctrl); else by its keysym's
// name, which screen readers echo.
inline bool TypedTextShows(std::string_view typed, bool control) {
  return !typed.empty() && (static_cast<unsigned char>(typed[0]) > ' ' || control);
}

}  // namespace veskaro::accessible
