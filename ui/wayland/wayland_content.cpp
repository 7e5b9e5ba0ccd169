#include "ui/wayland/wayland_content.h"

#include <utility>

#include "ui/posix/posix_clock.h"

namespace veskaro::wayland {

const wl_callback_listener Content::kFrameListener = {
    .done =
        [](void* data, wl_callback*, std::uint32_t) {
          auto* self = static_cast<Content*>(data);
          self->frame_.reset();
          self->ready_();
        },
};

std::unique_ptr<Content> Content::Create(wl_shm* shm, const Rect& scene,
                                         std::function<void()> ready) {
  std::unique_ptr<Content> c(new Content(shm, std::move(ready)));
  c->scene_ = Scene::Create(scene.width, scene.height);
  if (!c->scene_) return nullptr;
  return c;
}

cairo_surface_t* Content::scene() {
  scene_->Restore();
  return scene_->surface();
}

// The scene comes back first: the buffer that holds it goes.
bool Content::Resize(const Rect& device) {
  scene_->Restore();
  return chain_.Renew(device);
}

bool Content::Rescale(const Rect& scene, const Rect& device) {
  scene_->Restore();
  std::unique_ptr<Scene> stretched = scene_->Stretched(scene.width, scene.height);
  if (!stretched || !chain_.Renew(device)) return false;
  scene_ = std::move(stretched);
  return true;
}

// Quirk: a buffer the compositor still holds may be on screen this moment;
// with both held, the release of one wakes the loop, which comes here again.
bool Content::Attach(wl_surface* surface) {
  if (busy()) return false;
  const auto copy = [this](cairo_surface_t* pixels, const Rect& box) {
    scene_->Restore();
    scene_->CopyInto(pixels, box);
  };
  if (!chain_.Attach(surface, MonotonicNow(), copy)) return false;
  frame_.reset(wl_surface_frame(surface));
  wl_callback_add_listener(frame_.get(), &kFrameListener, this);
  shown_ = true;
  return true;
}

// With no frame on its way and nothing to send the window is idle: the
// buffer last sent stays and holds the whole scene; the other buffer's
// memory and the scene's go.
std::int64_t Content::DiscardDueIn(std::int64_t now) const noexcept {
  if (busy()) return -1;
  return chain_.IdleDueIn(now, !scene_->discarded());
}

void Content::GiveBackAtIdle() noexcept {
  if (DiscardDueIn(MonotonicNow()) != 0) return;
  chain_.GiveBack();
  if (chain_.whole()) scene_->Discard(chain_.last());
}

}  // namespace veskaro::wayland
