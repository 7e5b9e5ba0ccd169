#pragma once

#include <memory>
#include <string>

#include "ui/scale.h"
#include "ui/wayland/wayland_shm_buffer.h"

namespace veskaro::wayland {

// The cursor theme's arrow at a size of device pixels, in a buffer of the
// program's own that shows one device pixel for each of the buffer's at
// the device scale: scaled from the theme's nearest size when it lacks
// that one.
struct ThemeArrow {
  std::unique_ptr<ShmBuffer> image;  // null when the theme has no arrow
  int width = 0, height = 0;         // the surface's size for it
  int hotX = 0, hotY = 0;            // device pixels
};

// Reads the arrow's one file of `theme` ("default" when empty, and what it
// inherits), where loading the theme would read and keep every cursor of
// it: most of the start-up's time and half a megabyte.
ThemeArrow LoadThemeArrow(wl_shm* shm, const std::string& theme, int size,
                          const Scale& device);

}  // namespace veskaro::wayland
