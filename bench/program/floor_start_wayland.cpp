// The start-up floor on Wayland: the least a client does to show a window of
// the program's size. It connects, makes the toplevel, maps one white buffer
// on the first configure and waits to be killed. With "dressed" it also
// carries what the program's window carries for the desktop, which costs
// memory: the title and the two pointers, the arrow of the cursor theme and
// a hand of the program's size.
//   veskaro_floor_start_wayland [dressed]
#include <wayland-cursor.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>

#include "floor_wayland.h"

namespace {

using veskaro::bench::FloorWindow;
using veskaro::bench::Own;
using veskaro::bench::ShmBuffer;

constexpr int kHandSize = 32;

struct ThemeDestroyer {
  void operator()(wl_cursor_theme* p) const noexcept { wl_cursor_theme_destroy(p); }
};

struct Pointers {
  std::unique_ptr<wl_cursor_theme, ThemeDestroyer> theme;
  Own<wl_surface> arrow, hand;
  std::unique_ptr<ShmBuffer> handImage;
};

// Each on a surface of its own, as a pointer's image goes.
Pointers Dress(const FloorWindow& window) {
  xdg_toplevel_set_title(window.toplevel(), "Veskaro 动画录制");
  Pointers p;
  const char* size = std::getenv("XCURSOR_SIZE");
  p.theme.reset(wl_cursor_theme_load(std::getenv("XCURSOR_THEME"),
                                     size != nullptr ? std::atoi(size) : 24,
                                     window.shm()));
  wl_cursor* arrow =
      p.theme ? wl_cursor_theme_get_cursor(p.theme.get(), "left_ptr") : nullptr;
  if (arrow == nullptr) throw std::runtime_error("no arrow in the cursor theme");
  p.arrow.reset(wl_compositor_create_surface(window.compositor()));
  wl_surface_attach(p.arrow.get(), wl_cursor_image_get_buffer(arrow->images[0]), 0, 0);
  wl_surface_commit(p.arrow.get());
  p.handImage = std::make_unique<ShmBuffer>(window.shm(), kHandSize, kHandSize);
  p.hand.reset(wl_compositor_create_surface(window.compositor()));
  wl_surface_attach(p.hand.get(), p.handImage->get(), 0, 0);
  wl_surface_commit(p.hand.get());
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  const bool dressed = argc == 2 && std::strcmp(argv[1], "dressed") == 0;
  if (argc != 1 && !dressed) return 2;
  try {
    FloorWindow window(false);
    const Pointers pointers = dressed ? Dress(window) : Pointers{};
    return window.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "floor: %s\n", e.what());
    return 1;
  }
}
