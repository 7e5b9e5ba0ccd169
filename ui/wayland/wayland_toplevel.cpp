#include "ui/wayland/wayland_toplevel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ui/drawn/shades.h"
#include "ui/wayland/wayland_compositor_values.h"

namespace veskaro::wayland {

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
          self->configured_[0] = width;
          self->configured_[1] = height;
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

std::unique_ptr<Toplevel> Toplevel::Create(const Connection& connection, Rect size,
                                           std::string_view title, std::string_view appId,
                                           int scale) {
  std::unique_ptr<Toplevel> t(new Toplevel(connection.outputs()));
  t->shm_ = connection.shm();
  t->scale_ = scale;
  t->scene_.reset(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height));
  if (cairo_surface_status(t->scene_.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  if (!t->MakeBuffers(size)) return nullptr;
  t->surface_.reset(wl_compositor_create_surface(connection.compositor()));
  wl_surface_add_listener(t->surface(), &kOutputListener, t.get());
  t->xdgSurface_.reset(xdg_wm_base_get_xdg_surface(connection.wmBase(), t->surface()));
  xdg_surface_add_listener(t->xdgSurface_.get(), &kSurfaceListener, t.get());
  t->toplevel_.reset(xdg_surface_get_toplevel(t->xdgSurface_.get()));
  xdg_toplevel_add_listener(t->toplevel_.get(), &kToplevelListener, t.get());
  xdg_toplevel_set_title(t->toplevel_.get(), std::string(title).c_str());
  xdg_toplevel_set_app_id(t->toplevel_.get(), std::string(appId).c_str());
  // Equal bounds, in the surface's pixels: neither resized nor maximised.
  xdg_toplevel_set_min_size(t->toplevel_.get(), size.width / scale, size.height / scale);
  xdg_toplevel_set_max_size(t->toplevel_.get(), size.width / scale, size.height / scale);
  if (scale != 1) wl_surface_set_buffer_scale(t->surface(), scale);
  return t;
}

Rect Toplevel::Wanted() const noexcept {
  const int width = cairo_image_surface_get_width(scene()) / scale_;
  const int height = cairo_image_surface_get_height(scene()) / scale_;
  return {0, 0, UsableSide(configured_[0], width, scale_) * scale_,
          UsableSide(configured_[1], height, scale_) * scale_};
}

bool Toplevel::MakeBuffers(const Rect& size) {
  const Rect scene{0, 0, cairo_image_surface_get_width(scene_.get()),
                   cairo_image_surface_get_height(scene_.get())};
  std::array<Slot, 2> slots;
  for (Slot& slot : slots) {
    slot.buffer = ShmBuffer::Create(shm_, size.width, size.height);
    if (!slot.buffer) return false;
    const Owned<cairo_t> cr(cairo_create(slot.buffer->surface()));
    constexpr drawn::Rgb kFace = drawn::shade::kFace;
    cairo_set_source_rgb(cr.get(), ((kFace >> 16) & 0xFF) / 255.0,
                         ((kFace >> 8) & 0xFF) / 255.0, (kFace & 0xFF) / 255.0);
    cairo_paint(cr.get());
    slot.stale.Add(scene);
  }
  slots_ = std::move(slots);
  size_ = size;
  unsent_.Add(size);
  return true;
}

int Toplevel::WantedScale() const noexcept {
  int scale = 1;
  for (const wl_output* output : on_) scale = std::max(scale, outputs_.ScaleOf(output));
  return scale;
}

bool Toplevel::Rescale(const Rect& size, int scale) {
  Owned<cairo_surface_t> scene(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height));
  if (cairo_surface_status(scene.get()) != CAIRO_STATUS_SUCCESS) return false;
  // Nearest pixels: the stretched drawing stays unblended.
  const Owned<cairo_t> cr(cairo_create(scene.get()));
  cairo_scale(
      cr.get(),
      static_cast<double>(size.width) / cairo_image_surface_get_width(scene_.get()),
      static_cast<double>(size.height) / cairo_image_surface_get_height(scene_.get()));
  cairo_set_source_surface(cr.get(), scene_.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
  cairo_paint(cr.get());
  cairo_surface_flush(scene.get());
  std::swap(scene_, scene);
  const int oldScale = std::exchange(scale_, scale);
  if (!MakeBuffers(Wanted())) {
    std::swap(scene_, scene);
    scale_ = oldScale;
    return false;
  }
  wl_surface_set_buffer_scale(surface(), scale);
  return true;
}

void Toplevel::Changed(const Rect& device) noexcept {
  unsent_.Add(device);
  for (Slot& slot : slots_) slot.stale.Add(device);
}

void Toplevel::Map() { wl_surface_commit(surface()); }

void Toplevel::OnConfigure(std::uint32_t serial) {
  xdg_surface_ack_configure(xdgSurface_.get(), serial);
  mapped_ = true;
  activated_ = pendingActivated_;
  // Buffers that cannot be had leave the window as it was.
  if (const Rect wanted = Wanted();
      wanted.width != size_.width || wanted.height != size_.height) {
    MakeBuffers(wanted);
  }
  Present();
}

void Toplevel::Copy(ShmBuffer& buffer, const Rect& box) {
  const Owned<cairo_t> cr(cairo_create(buffer.surface()));
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr.get(), scene(), 0, 0);
  cairo_rectangle(cr.get(), box.left, box.top, box.width, box.height);
  cairo_fill(cr.get());
  cairo_surface_flush(buffer.surface());
}

// Quirk: a buffer the compositor still holds may be on screen this moment;
// with both held, the release of one brings the next call here.
void Toplevel::Present() {
  if (!mapped_ || frame_ || !unsent_.box()) return;
  Slot* slot = nullptr;
  for (Slot& s : slots_) {
    if (!s.buffer->held()) slot = &s;
  }
  if (slot == nullptr) return;
  if (const auto& stale = slot->stale.box()) Copy(*slot->buffer, *stale);
  slot->stale.Clear();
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
  slot->buffer->MarkHeld();
  shown_ = true;
}

}  // namespace veskaro::wayland
