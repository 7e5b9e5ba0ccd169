// The input floor on Wayland: a window of the program's size that only reads
// the pointer's moves and discards them. When a move reaches the sentinel
// point it marks it, so that the bench sees when every move before it has
// been read.
//   veskaro_floor_input_wayland SENTINEL_X SENTINEL_Y
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "floor_wayland.h"

namespace {

using veskaro::bench::FloorWindow;
using veskaro::bench::Own;
using veskaro::bench::ShmBuffer;

struct Floor {
  FloorWindow& window;
  ShmBuffer& marked;
  int sentinelX, sentinelY;
  bool shown = false;
};

void Moved(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
  Floor& f = *static_cast<Floor*>(data);
  if (!f.shown && wl_fixed_to_int(x) == f.sentinelX &&
      wl_fixed_to_int(y) == f.sentinelY) {
    f.window.Show(f.marked);
    f.shown = true;
  }
}

const wl_pointer_listener kPointer =
    veskaro::bench::PointerListener(Moved, veskaro::bench::NoButton);

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  try {
    FloorWindow window(true);
    ShmBuffer marked(window.shm(), FloorWindow::kWidth, FloorWindow::kHeight);
    Floor floor{window, marked, std::atoi(argv[1]), std::atoi(argv[2])};
    marked.Fill(floor.sentinelX - 3, floor.sentinelY - 3, 7, 7, 0x000000);
    // The seat has had a pointer since the bench's virtual one came.
    Own<wl_pointer> pointer(wl_seat_get_pointer(window.seat()));
    wl_pointer_add_listener(pointer.get(), &kPointer, &floor);
    return window.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "floor: %s\n", e.what());
    return 1;
  }
}
