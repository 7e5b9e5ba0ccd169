#include "ui/wayland/wayland_toplevel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ui/drawn/shades.h"
#include "ui/posix/posix_clock.h"
#include "ui/wayland/wayland_compositor_values.h"
#include "ui/wayland/wayland_painter.h"
#include "ui/wayland/wayland_surface_scale.h"

namespace veskaro::wayland {

namespace {

// The window's face, where a larger buffer than the scene shows no content.
void PaintFace(cairo_t* cr) {
  SetColour(cr, drawn::shade::kFace);
  cairo_paint(cr);
}

}  // namespace

const xdg_surface_listener Toplevel::kSurfaceListener = {
    .configure =
        [](void* data, xdg_surface*, std::uint32_t serial) {
          static_cast<Toplevel*>(data)->OnConfigure(serial);
        },
};

// The content keeps its declared size: a tiling compositor gets it at the
// top left of the size it asks for.
const xdg_toplevel_listener Toplevel::kToplevelListener = {
    .configure =
        [](void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
           wl_array* states) {
          auto* self = static_cast<Toplevel*>(data);
          self->asked_[0] = width;
          self->asked_[1] = height;
          self->pendingActivated_ = false;
          const auto* state = static_cast<const std::uint32_t*>(states->data);
          for (std::size_t i = 0; i < states->size / sizeof *state; ++i) {
            if (state[i] == XDG_TOPLEVEL_STATE_ACTIVATED) self->pendingActivated_ = true;
          }
        },
    .close = [](void* data,
                xdg_toplevel*) { static_cast<Toplevel*>(data)->closeRequested_ = true; },
    .configure_bounds = [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

const wl_callback_listener Toplevel::kFrameListener = {
    .done =
        [](void* data, wl_callback*, std::uint32_t) {
          auto* self = static_cast<Toplevel*>(data);
          self->frame_.reset();
          self->Present();
        },
};

const wl_surface_listener Toplevel::kOutputListener = {
    .enter =
        [](void* data, wl_surface*, wl_output* output) {
          static_cast<Toplevel*>(data)->on_.push_back(output);
        },
    .leave =
        [](void* data, wl_surface*, wl_output* output) {
          std::erase(static_cast<Toplevel*>(data)->on_, output);
        },
};

const wp_fractional_scale_v1_listener Toplevel::kFractionalListener = {
    .preferred_scale =
        [](void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
          static_cast<Toplevel*>(data)->preferred120_ = scale;
        },
};

// The compositor's choice follows the request, or overrides it.
const zxdg_toplevel_decoration_v1_listener Toplevel::kDecorationListener = {
    .configure =
        [](void* data, zxdg_toplevel_decoration_v1*, std::uint32_t mode) {
          static_cast<Toplevel*>(data)->ownFrame_ =
              mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE;
        },
};

std::unique_ptr<Toplevel> Toplevel::Create(const Connection& connection, Rect size,
                                           std::string_view title, std::string_view appId,
                                           const WindowScales& scales) {
  std::unique_ptr<Toplevel> t(new Toplevel(connection.outputs()));
  t->logical_ = size;
  t->scales_ = scales;
  t->shm_ = connection.shm();
  const Rect device = scales.total().ToDevice(size);
  t->scene_ = Pixels::Create("veskaro-scene", device.width, device.height);
  if (!t->scene_) return nullptr;
  t->surface_.reset(wl_compositor_create_surface(connection.compositor()));
  wl_surface_add_listener(t->surface(), &kOutputListener, t.get());
  if (connection.fractionalScales() != nullptr) {
    t->viewport_.reset(wp_viewporter_get_viewport(connection.viewporter(), t->surface()));
    t->fractional_.reset(wp_fractional_scale_manager_v1_get_fractional_scale(
        connection.fractionalScales(), t->surface()));
    wp_fractional_scale_v1_add_listener(t->fractional_.get(), &kFractionalListener,
                                        t.get());
  } else if (CeilingScale(scales.output) != 1) {
    wl_surface_set_buffer_scale(t->surface(), CeilingScale(scales.output));
  }
  const Rect surface = t->Declared();
  if (!t->MakeBuffers(surface)) return nullptr;
  t->xdgSurface_.reset(xdg_wm_base_get_xdg_surface(connection.wmBase(), t->surface()));
  xdg_surface_add_listener(t->xdgSurface_.get(), &kSurfaceListener, t.get());
  t->toplevel_.reset(xdg_surface_get_toplevel(t->xdgSurface_.get()));
  xdg_toplevel_add_listener(t->toplevel_.get(), &kToplevelListener, t.get());
  xdg_toplevel_set_title(t->toplevel_.get(), std::string(title).c_str());
  xdg_toplevel_set_app_id(t->toplevel_.get(), std::string(appId).c_str());
  // Equal bounds: neither resized nor maximised.
  xdg_toplevel_set_min_size(t->toplevel_.get(), surface.width, surface.height);
  xdg_toplevel_set_max_size(t->toplevel_.get(), surface.width, surface.height);
  t->AskForDecoration(connection.decorations());
  return t;
}

// Without the protocol the compositor draws nothing around the window.
void Toplevel::AskForDecoration(zxdg_decoration_manager_v1* manager) {
  if (manager == nullptr) {
    ownFrame_ = true;
    return;
  }
  decoration_.reset(
      zxdg_decoration_manager_v1_get_toplevel_decoration(manager, toplevel_.get()));
  zxdg_toplevel_decoration_v1_add_listener(decoration_.get(), &kDecorationListener, this);
  zxdg_toplevel_decoration_v1_set_mode(decoration_.get(),
                                       ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
}

void Toplevel::SetFrameTop(int height) {
  frameTop_ = height;
  const Rect c = Declared();
  xdg_toplevel_set_min_size(toplevel_.get(), c.width, c.height + height);
  xdg_toplevel_set_max_size(toplevel_.get(), c.width, c.height + height);
  SetGeometry();
  stateChanged_ = true;
}

void Toplevel::SetGeometry() {
  if (!xdgSurface_) return;
  xdg_surface_set_window_geometry(xdgSurface_.get(), 0, -frameTop_, surfaceSize_.width,
                                  surfaceSize_.height + frameTop_);
}

void Toplevel::Move(const Seat& seat) noexcept {
  xdg_toplevel_move(toplevel_.get(), seat.seat(), seat.lastPress());
}

void Toplevel::ShowMenu(const Seat& seat, int x, int y) noexcept {
  xdg_toplevel_show_window_menu(toplevel_.get(), seat.seat(), seat.lastPress(), x, y);
}

Rect Toplevel::Wanted() const noexcept {
  const int ceiling = CeilingScale(scales_.output);
  const Rect declared = Declared();
  return {0, 0, UsableSide(asked_[0], declared.width, ceiling),
          UsableSide(asked_[1], declared.height + frameTop_, ceiling) - frameTop_};
}

bool Toplevel::MakeBuffers(const Rect& logical) {
  RestoreScene();
  const Rect device = scales_.output.ToDevice(logical);
  std::array<Slot, 2> slots;
  // Painted whole when first shown: the second costs nothing until needed.
  for (Slot& slot : slots) {
    slot.buffer = ShmBuffer::Create(shm_, device.width, device.height);
    if (!slot.buffer) return false;
    slot.stale.Add(device);
  }
  slots_ = std::move(slots);
  lastSent_ = nullptr;
  surfaceSize_ = logical;
  unsent_.Add(device);
  if (viewport_)
    wp_viewport_set_destination(viewport_.get(), logical.width, logical.height);
  SetGeometry();
  return true;
}

Scale Toplevel::WantedScale() const noexcept {
  int scale = 1;
  for (const wl_output* output : on_) scale = std::max(scale, outputs_.ScaleOf(output));
  return SurfaceScale(preferred120_, scale);
}

bool Toplevel::Rescale(const Rect& size, const WindowScales& scales) {
  RestoreScene();
  std::unique_ptr<Pixels> scene =
      Pixels::Create("veskaro-scene", size.width, size.height);
  if (!scene) return false;
  // Nearest pixels: the stretched drawing stays unblended.
  const Owned<cairo_t> cr(cairo_create(scene->surface()));
  cairo_scale(cr.get(), static_cast<double>(size.width) / SceneWidth(),
              static_cast<double>(size.height) / SceneHeight());
  cairo_set_source_surface(cr.get(), scene_->surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
  cairo_paint(cr.get());
  cairo_surface_flush(scene->surface());
  std::swap(scene_, scene);
  const WindowScales old = std::exchange(scales_, scales);
  // The size configured last was for the surface at the old factor: the
  // compositor is to configure the new one afresh.
  const std::int32_t asked[2] = {asked_[0], asked_[1]};
  if (scales.text != old.text) asked_[0] = asked_[1] = 0;
  if (!MakeBuffers(Wanted())) {
    std::swap(scene_, scene);
    scales_ = old;
    asked_[0] = asked[0];
    asked_[1] = asked[1];
    return false;
  }
  if (scales.text != old.text) {
    const Rect declared = Declared();
    xdg_toplevel_set_min_size(toplevel_.get(), declared.width,
                              declared.height + frameTop_);
    xdg_toplevel_set_max_size(toplevel_.get(), declared.width,
                              declared.height + frameTop_);
  }
  // With a viewport the buffer scale stays 1, also at an integer scale.
  if (!viewport_) wl_surface_set_buffer_scale(surface(), CeilingScale(scales.output));
  return true;
}

void Toplevel::Changed(const Rect& device) noexcept {
  unsent_.Add(device);
  for (Slot& slot : slots_) slot.stale.Add(device);
}

void Toplevel::Map() {
  if (mapAsked_) return;
  mapAsked_ = true;
  wl_surface_commit(surface());
}

// The frame comes or goes before the ack, so that the commit answering the
// configure shows the window as the compositor asked for it.
void Toplevel::OnConfigure(std::uint32_t serial) {
  if (ownFrame_ != frameShown_ && frameWanted_) {
    frameShown_ = ownFrame_;
    frameWanted_(ownFrame_);
  }
  xdg_surface_ack_configure(xdgSurface_.get(), serial);
  mapped_ = true;
  activated_ = pendingActivated_;
  // Buffers that cannot be had leave the window as it was.
  if (const Rect wanted = Wanted();
      wanted.width != surfaceSize_.width || wanted.height != surfaceSize_.height) {
    MakeBuffers(wanted);
  }
  Present();
}

// With no frame on its way and nothing to send the window is idle: the
// buffer last sent stays and holds the whole scene; the other buffer's
// memory and the scene's go, after a pause long enough that drawing at a
// slow pace does not give them back and fault them in again and again.
std::int64_t Toplevel::DiscardDueIn(std::int64_t now) const noexcept {
  constexpr std::int64_t kPauseNs = 250'000'000;
  if (!mapped_ || frame_ || unsent_.box() || idleDone_ ||
      (!SpareToDiscard() && !SceneToDiscard()))
    return -1;
  return std::max<std::int64_t>(lastFrame_ + kPauseNs - now, 0);
}

// One the compositor still holds is let go when it is released, which
// wakes the loop.
bool Toplevel::SpareToDiscard() const noexcept {
  return std::any_of(slots_.begin(), slots_.end(), [this](const Slot& slot) {
    return &slot != lastSent_ && !slot.discarded && !slot.buffer->held();
  });
}

// Only a buffer that holds the whole scene may stand in for it.
bool Toplevel::SceneToDiscard() const noexcept {
  return !sceneDiscarded_ && lastSent_ != nullptr && !lastSent_->stale.box() &&
         !unsent_.box();
}

void Toplevel::DiscardSpare() noexcept {
  for (Slot& slot : slots_) {
    if (&slot == lastSent_ || slot.discarded || !slot.buffer->Discard()) continue;
    slot.discarded = true;
    cairo_surface_t* pixels = slot.buffer->surface();
    slot.stale.Add({0, 0, cairo_image_surface_get_width(pixels),
                    cairo_image_surface_get_height(pixels)});
  }
}

void Toplevel::DiscardScene() noexcept {
  if (SceneToDiscard()) sceneDiscarded_ = scene_->Discard();
}

cairo_surface_t* Toplevel::scene() {
  RestoreScene();
  return scene_->surface();
}

int Toplevel::SceneWidth() const noexcept {
  return cairo_image_surface_get_width(scene_->surface());
}

int Toplevel::SceneHeight() const noexcept {
  return cairo_image_surface_get_height(scene_->surface());
}

void Toplevel::RestoreScene() {
  if (!sceneDiscarded_) return;
  sceneDiscarded_ = false;
  const Owned<cairo_t> cr(cairo_create(scene_->surface()));
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr.get(), lastSent_->buffer->surface(), 0, 0);
  cairo_paint(cr.get());
  cairo_surface_flush(scene_->surface());
}

// A box beyond the scene (a new or discarded buffer larger than it) gets
// the face there.
void Toplevel::Copy(ShmBuffer& buffer, const Rect& box) {
  const Owned<cairo_t> cr(cairo_create(buffer.surface()));
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(cr.get(), box.left, box.top, box.width, box.height);
  cairo_clip(cr.get());
  const int width = SceneWidth(), height = SceneHeight();
  if (box.left + box.width > width || box.top + box.height > height) PaintFace(cr.get());
  cairo_set_source_surface(cr.get(), scene(), 0, 0);
  cairo_rectangle(cr.get(), 0, 0, width, height);
  cairo_fill(cr.get());
  cairo_surface_flush(buffer.surface());
}

// Quirk: a buffer the compositor still holds may be on screen this moment;
// with both held, the release of one brings the next call here.
void Toplevel::Present() {
  if (!mapped_ || frame_) return;
  if (!unsent_.box()) {
    if (stateChanged_) wl_surface_commit(surface());
    stateChanged_ = false;
    if (DiscardDueIn(MonotonicNow()) == 0) {
      DiscardSpare();
      DiscardScene();
      idleDone_ = true;  // tried once: a failure is not tried again in a spin
    }
    return;
  }
  // The last one sent, when free, lacks the least.
  Slot* slot = nullptr;
  for (Slot& s : slots_) {
    if (!s.buffer->held() && (slot == nullptr || &s == lastSent_)) slot = &s;
  }
  if (slot == nullptr) return;
  if (const auto& stale = slot->stale.box()) Copy(*slot->buffer, *stale);
  slot->stale.Clear();
  slot->discarded = false;
  const Rect box = *unsent_.box();
  unsent_.Clear();
  wl_surface_attach(surface(), slot->buffer->buffer(), 0, 0);
  // Quirk: damage in buffer pixels needs version 4; before it, surface
  // pixels, the same at scale 1.
  if (wl_surface_get_version(surface()) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
    wl_surface_damage_buffer(surface(), box.left, box.top, box.width, box.height);
  } else {
    wl_surface_damage(surface(), box.left, box.top, box.width, box.height);
  }
  frame_.reset(wl_surface_frame(surface()));
  wl_callback_add_listener(frame_.get(), &kFrameListener, this);
  wl_surface_commit(surface());
  stateChanged_ = false;
  slot->buffer->MarkHeld();
  lastFrame_ = MonotonicNow();
  idleDone_ = false;
  shown_ = true;
  lastSent_ = slot;
}

}  // namespace veskaro::wayland
