// The pacing floor on Wayland: a window of the program's size that, once
// pressed, draws the pacing path one piece every 15 ms as exactly as this
// machine lets a process keep a clock (absolute sleeps on CLOCK_MONOTONIC),
// with the program's pen (cairo, no antialiasing, 4 pixels, round ends). It
// draws each piece into the one buffer sway shows and commits it at once,
// with no frame callback or release to wait for.
//   veskaro_floor_pacing_wayland X Y PIECES   (where the program's canvas is)
#include <cairo.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "floor_wayland.h"
#include "zigzag.h"

namespace {

using veskaro::bench::FloorWindow;
using veskaro::bench::Own;
using veskaro::bench::ShmBuffer;
using veskaro::bench::ZigzagPoint;

constexpr long kPeriodNs = 15'000'000;
constexpr int kPen = 4;

struct CairoCloser {
  void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
  void operator()(cairo_t* cr) const noexcept { cairo_destroy(cr); }
};

struct Floor {
  FloorWindow& window;
  ShmBuffer& page;
  int x, y, pieces;
};

void SleepUntil(timespec& due, long addNs) {
  due.tv_nsec += addNs;
  while (due.tv_nsec >= 1'000'000'000) due.tv_nsec -= 1'000'000'000, ++due.tv_sec;
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
}

// Blocks the window's events for the whole replay, as the X11 floor does.
void Replay(const Floor& f) {
  const int w = FloorWindow::kWidth, h = FloorWindow::kHeight;
  f.page.Fill(0, 0, w, h, 0xFFFFFF);
  f.window.Show(f.page, 0, 0, w, h);
  const std::unique_ptr<cairo_surface_t, CairoCloser> surface(
      cairo_image_surface_create_for_data(
          reinterpret_cast<unsigned char*>(f.page.pixels()), CAIRO_FORMAT_RGB24, w, h,
          w * 4));
  const std::unique_ptr<cairo_t, CairoCloser> cr(cairo_create(surface.get()));
  cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgb(cr.get(), 0, 0, 0);
  cairo_set_line_width(cr.get(), kPen);
  cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
  timespec due{};
  clock_gettime(CLOCK_MONOTONIC, &due);
  for (int i = 1; i <= f.pieces; ++i) {
    SleepUntil(due, kPeriodNs);
    const veskaro::bench::Point a = ZigzagPoint(i - 1), b = ZigzagPoint(i);
    cairo_move_to(cr.get(), f.x + a.x + 0.5, f.y + a.y + 0.5);
    cairo_line_to(cr.get(), f.x + b.x + 0.5, f.y + b.y + 0.5);
    cairo_stroke(cr.get());
    cairo_surface_flush(surface.get());
    const int left = f.x + std::min(a.x, b.x) - kPen,
              top = f.y + std::min(a.y, b.y) - kPen;
    f.window.Show(f.page, left, top, std::abs(a.x - b.x) + 2 * kPen + 1,
                  std::abs(a.y - b.y) + 2 * kPen + 1);
  }
}

void Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t,
            std::uint32_t state) {
  if (state == WL_POINTER_BUTTON_STATE_PRESSED) Replay(*static_cast<Floor*>(data));
}

const wl_pointer_listener kPointer =
    veskaro::bench::PointerListener(veskaro::bench::NoMotion, Button);

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  try {
    FloorWindow window(true);
    ShmBuffer page(window.shm(), FloorWindow::kWidth, FloorWindow::kHeight);
    Floor floor{window, page, std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3])};
    Own<wl_pointer> pointer(wl_seat_get_pointer(window.seat()));
    wl_pointer_add_listener(pointer.get(), &kPointer, &floor);
    return window.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "floor: %s\n", e.what());
    return 1;
  }
}
