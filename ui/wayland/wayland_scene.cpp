/*
 * Keeps a window's picture in a Pixels image surface, makes stretched copies of it and copies
 * parts of it into buffers. It can also give up its memory while another surface holds a whole
 * copy, which Restore paints back.
 */
#include "ui/wayland/wayland_scene.h"

#include "ui/drawn/shades.h"
#include "ui/wayland/wayland_painter.h"

namespace veskaro::wayland {

std::unique_ptr<Scene> Scene::Create(int width, int height) {
  std::unique_ptr<Pixels> pixels = Pixels::Create("veskaro-scene", width, height);
  if (!pixels) return nullptr;
  std::unique_ptr<Scene> scene(new Scene);
  scene->pixels_ = std::move(pixels);
  return scene;
}

int Scene::width() const noexcept { return cairo_image_surface_get_width(surface()); }

int Scene::height() const noexcept { return cairo_image_surface_get_height(surface()); }

std::unique_ptr<Scene> Scene::Stretched(int width, int height) const {
  std::unique_ptr<Scene> scene = Create(width, height);
  if (!scene) return nullptr;
  const Owned<cairo_t> cr(cairo_create(scene->surface()));
  // Each factor is the new size over the old: a scene 100 wide stretched to 250 is scaled by 2.5.
  cairo_scale(cr.get(), static_cast<double>(width) / this->width(),
              static_cast<double>(height) / this->height());
  cairo_set_source_surface(cr.get(), surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
  cairo_paint(cr.get());
  cairo_surface_flush(scene->surface());
  return scene;
}

void Scene::CopyInto(cairo_surface_t* target, const Rect& box) const {
  const Owned<cairo_t> cr(cairo_create(target));
  // SOURCE replaces the target's pixels, alpha included, instead of blending over the buffer's old
  // content.
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(cr.get(), box.left, box.top, box.width, box.height);
  cairo_clip(cr.get());
  const int w = width(), h = height();
  // Take a box reaching to x 800 over a scene 780 wide: the face fills the clipped box first, then
  // the scene covers 780 columns, leaving a 20-column strip of face.
  if (box.right() > w || box.bottom() > h) {
    SetColour(cr.get(), drawn::shade::kFace);
    cairo_paint(cr.get());
  }
  cairo_set_source_surface(cr.get(), surface(), 0, 0);
  // Filling only the scene's rectangle keeps the face beyond it, which a paint with SOURCE would
  // clear.
  cairo_rectangle(cr.get(), 0, 0, w, h);
  cairo_fill(cr.get());
  cairo_surface_flush(target);
}

void Scene::Discard(cairo_surface_t* keeper) noexcept {
  // Keeps only the first keeper, and only if Pixels gave its memory up; otherwise discarded()
  // stays false and nothing needs restoring.
  if (keeper_ == nullptr && pixels_->Discard()) keeper_ = keeper;
}

void Scene::Restore() {
  if (keeper_ == nullptr) return;
  const Owned<cairo_t> cr(cairo_create(surface()));
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr.get(), keeper_, 0, 0);
  cairo_paint(cr.get());
  cairo_surface_flush(surface());
  keeper_ = nullptr;
}

}  // namespace veskaro::wayland
