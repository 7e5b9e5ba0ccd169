/*
 * Drives the main window's xdg_toplevel: it builds the surface and its roles, answers configures
 * by resizing the buffers, and decides when to commit. Create makes the content, the surface, the
 * scale watcher and the first buffers before any xdg role, so a configure always finds buffers.
 * Each toplevel configure only records the asked size and the activated state. The xdg_surface
 * configure that follows acks them, applies them and presents. Present is also called back by the
 * content; it commits new pixels, or commits state alone once the content is idle.
 */
#include "ui/wayland/wayland_toplevel.h"

#include <string>
#include <utility>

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
          // Under xdg-shell a zero here leaves that side to the client.
          self->asked_[0] = width;
          self->asked_[1] = height;
          // The states replace the last set wholesale, so the flag is cleared and set again only
          // when ACTIVATED is listed.
          self->pendingActivated_ = false;
          const auto* state = static_cast<const std::uint32_t*>(states->data);
          // The array's size is in bytes, so the count of states is that size divided by the width
          // of one uint32.
          for (std::size_t i = 0; i < states->size / sizeof *state; ++i) {
            if (state[i] == XDG_TOPLEVEL_STATE_ACTIVATED) self->pendingActivated_ = true;
          }
        },
    .close = [](void* data,
                xdg_toplevel*) { static_cast<Toplevel*>(data)->closeRequested_ = true; },
    .configure_bounds = [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

std::unique_ptr<Toplevel> Toplevel::Create(const Connection& connection, Rect size,
                                           std::string_view title, std::string_view appId,
                                           const WindowScales& scales) {
  std::unique_ptr<Toplevel> t(new Toplevel(size, scales));
  Toplevel* self = t.get();
  // self is a raw pointer to the Toplevel. The Toplevel owns the content that keeps this callback.
  t->content_ = Content::Create(connection.shm(), scales.total().ToDevice(size),
                                [self] { self->Present(); });
  if (!t->content_) return nullptr;
  t->surface_.reset(wl_compositor_create_surface(connection.compositor()));
  t->watcher_ = std::make_unique<ScaleWatcher>(connection, t->surface(), scales);
  // The first buffers are at the declared size; nothing is attached until the first configure sets
  // mapped_.
  if (!t->MakeBuffers(t->Declared())) return nullptr;
  t->xdgSurface_.reset(xdg_wm_base_get_xdg_surface(connection.wmBase(), t->surface()));
  xdg_surface_add_listener(t->xdgSurface_.get(), &kSurfaceListener, t.get());
  t->toplevel_.reset(xdg_surface_get_toplevel(t->xdgSurface_.get()));
  xdg_toplevel_add_listener(t->toplevel_.get(), &kToplevelListener, t.get());
  xdg_toplevel_set_title(t->toplevel_.get(), std::string(title).c_str());
  xdg_toplevel_set_app_id(t->toplevel_.get(), std::string(appId).c_str());
  t->SetBounds();
  t->decoration_ =
      std::make_unique<Decoration>(connection.decorations(), t->toplevel_.get());
  return t;
}

void Toplevel::SetFrameTop(int height) {
  frameTop_ = height;
  SetBounds();
  SetGeometry();
  stateChanged_ = true;
}

// Equal bounds: neither resized nor maximised.
void Toplevel::SetBounds() {
  const Rect c = Declared();
  // The bar is added because the window's fixed size takes it in above the content.
  xdg_toplevel_set_min_size(toplevel_.get(), c.width, c.height + frameTop_);
  xdg_toplevel_set_max_size(toplevel_.get(), c.width, c.height + frameTop_);
}

void Toplevel::SetGeometry() {
  if (!xdgSurface_) return;
  // The geometry starts above the surface's origin by the bar's height: a 30-pixel bar over a
  // 400x300 surface gives (0, -30, 400, 330).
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
  // asked_ is for the whole window, bar included, so the bar is added before UsableSide and taken
  // off after.
  return {0, 0, UsableSide(asked_[0], declared.width, ceiling),
          UsableSide(asked_[1], declared.height + frameTop_, ceiling) - frameTop_};
}

bool Toplevel::MakeBuffers(const Rect& logical) {
  if (!content_->Resize(scales_.output.ToDevice(logical))) return false;
  Resized(logical);
  return true;
}

void Toplevel::Resized(const Rect& logical) {
  surfaceSize_ = logical;
  watcher_->Fit(logical, scales_);
  SetGeometry();
}

std::optional<WindowScales> Toplevel::Rescale() {
  const std::optional<WindowScales> change = watcher_->TakeChange();
  if (!change || !ApplyScales(*change)) return std::nullopt;
  return change;
}

bool Toplevel::ApplyScales(const WindowScales& scales) {
  // The old scales and the old asked size are both kept, so a refused rescale can restore the two
  // together.
  const WindowScales old = std::exchange(scales_, scales);
  // The size configured last was for the surface at the old factor: the
  // compositor is to configure the new one afresh.
  const std::int32_t asked[2] = {asked_[0], asked_[1]};
  if (scales.text != old.text) asked_[0] = asked_[1] = 0;
  const Rect wanted = Wanted();
  // The scene goes to the new total scale at the declared size; the buffers go to the new output
  // scale at the wanted size.
  if (!content_->Rescale(scales.total().ToDevice(logical_),
                         scales.output.ToDevice(wanted))) {
    scales_ = old;
    asked_[0] = asked[0];
    asked_[1] = asked[1];
    return false;
  }
  Resized(wanted);
  // Declared depends on the text factor, so the bounds are sent again only when that factor
  // changed.
  if (scales.text != old.text) SetBounds();
  return true;
}

void Toplevel::Map() {
  // Only the first call commits; this bare commit carries no buffer and asks the compositor for
  // the first configure.
  if (mapAsked_) return;
  mapAsked_ = true;
  wl_surface_commit(surface());
}

// The frame comes or goes before the ack, so that the commit answering the
// configure shows the window as the compositor asked for it.
void Toplevel::OnConfigure(std::uint32_t serial) {
  decoration_->Configured();
  xdg_surface_ack_configure(xdgSurface_.get(), serial);
  // From here on Present may attach and commit; before the first configure it returns at once.
  mapped_ = true;
  activated_ = pendingActivated_;
  // Buffers that cannot be had leave the window as it was.
  if (const Rect wanted = Wanted();
      wanted.width != surfaceSize_.width || wanted.height != surfaceSize_.height) {
    MakeBuffers(wanted);
  }
  // Present runs after the ack, so its commit answers this configure.
  Present();
}

std::int64_t Toplevel::DiscardDueIn(std::int64_t now) const noexcept {
  // Before the first configure nothing is due to be discarded.
  return mapped_ ? content_->DiscardDueIn(now) : -1;
}

// State without new pixels goes once nothing else is to be sent; then the
// memory the window can do without may go.
void Toplevel::Present() {
  if (!mapped_) return;
  if (content_->Attach(surface())) {
    wl_surface_commit(surface());
    // A commit with new pixels carries any pending state too, so no separate state commit is due.
    stateChanged_ = false;
    return;
  }
  if (!content_->idle()) return;
  if (stateChanged_) wl_surface_commit(surface());
  stateChanged_ = false;
  content_->GiveBackAtIdle();
}

}  // namespace veskaro::wayland
