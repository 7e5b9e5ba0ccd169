// The start-up floor on Wayland: the least a client does to show a window of
// the program's size. It connects, makes the toplevel, maps one white buffer
// on the first configure and waits to be killed.
//   veskaro_floor_start_wayland
#include <cstdio>
#include <exception>

#include "floor_wayland.h"

int main() {
  try {
    veskaro::bench::FloorWindow window(false);
    return window.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "floor: %s\n", e.what());
    return 1;
  }
}
