#pragma once

#include <memory>

#include "ui/wayland/wayland_shm_buffer.h"

namespace veskaro::wayland {

// The cursor theme's arrow (XCURSOR_THEME, else "default") at `size` times
// `scale`, in a buffer of the program's own whose sides the scale divides:
// scaled from the theme's nearest size when it lacks that one.
struct ThemeArrow {
  std::unique_ptr<ShmBuffer> image;  // null when the theme has no arrow
  int hotX = 0, hotY = 0;
};

// Reads the arrow's one file, where loading the theme would read and keep
// every cursor of it: most of the start-up's time and half a megabyte.
ThemeArrow LoadThemeArrow(wl_shm* shm, int size, int scale);

}  // namespace veskaro::wayland
