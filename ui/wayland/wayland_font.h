#pragma once

#include <string_view>

#include "ui/wayland/wayland_handles.h"

namespace veskaro::wayland {

// The caption font, sans-serif, as fontconfig finds it for every character
// of `text` (the Chinese ones too, which the plain face may lack), for
// cairo; null when fontconfig finds none.
Owned<cairo_font_face_t> OpenFontFor(std::string_view text, double pixels);

}  // namespace veskaro::wayland
