// The start-up floor on Wayland: the least a client does to show what the
// program shows first. It connects, makes the toplevel, opens the font the
// program opens, draws one line of text into a white buffer of the program's
// size, maps it on the first configure and waits to be killed, as the X11
// floor does with Xft. With "dressed" it also
// carries what the program's window carries for the desktop, which costs
// memory: the title and the two pointers, the arrow of the cursor theme and
// a hand of the program's size. With "asks" it asks the desktop's settings
// portal for the text size as it starts, and draws once the answer is there.
//   veskaro_floor_start_wayland [dressed | asks]
#include <cairo-ft.h>
#include <cairo.h>
#include <wayland-cursor.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "floor_caption_pattern.h"
#include "floor_portal_question.h"
#include "floor_wayland.h"
#include "ui/posix/posix_clock.h"

namespace {

using veskaro::bench::FloorWindow;
using veskaro::bench::Own;
using veskaro::bench::ShmBuffer;

constexpr int kHandSize = 32;
// How long the program waits for the portal at most before it lays out.
constexpr std::int64_t kPortalPatience = 100'000'000;
constexpr char kLine[] = "clear play";

// As the program opens its captions' font through fontconfig.
cairo_font_face_t* OpenFont() {
  FcPattern* pattern = veskaro::bench::CaptionPattern();
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) throw std::runtime_error("no font");
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  return face;
}

// Where the X11 floor draws its line, with the program's unblended pen.
void DrawLine(ShmBuffer& buffer, cairo_font_face_t* font) {
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(buffer.pixels()), CAIRO_FORMAT_RGB24,
      FloorWindow::kWidth, FloorWindow::kHeight, FloorWindow::kWidth * 4);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_face(cr, font);
  cairo_set_font_size(cr, 12);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, 136, 393);
  cairo_show_text(cr, kLine);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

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
  const bool asks = argc == 2 && std::strcmp(argv[1], "asks") == 0;
  if (argc != 1 && !dressed && !asks) return 2;
  try {
    const std::int64_t started = veskaro::MonotonicNow();
    std::optional<veskaro::bench::PortalQuestion> question;
    if (asks) question.emplace();
    FloorWindow window(false);
    window.Flush();
    cairo_font_face_t* font = OpenFont();
    // A floor that drew without the answer would measure less than it says.
    if (question && !question->WaitForAnswer(started + kPortalPatience))
      throw std::runtime_error("the settings portal did not answer");
    DrawLine(window.first(), font);
    const Pointers pointers = dressed ? Dress(window) : Pointers{};
    return window.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "floor: %s\n", e.what());
    return 1;
  }
}
