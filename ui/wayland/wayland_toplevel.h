#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "ui/scale.h"
#include "ui/wayland/wayland_connection.h"
#include "ui/wayland/wayland_content.h"
#include "ui/wayland/wayland_decoration.h"
#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_scale_watcher.h"
#include "ui/wayland/wayland_surface_scale.h"
#include "ui/window_description.h"

namespace veskaro::wayland {

// The main window: a surface with the xdg_toplevel role, its configures
// and its states, showing its content (the scene the program draws into,
// at device resolution) at the scales its watcher hands out. A larger size
// the compositor configures (a tiling one) makes the buffers larger, the
// scene at their top left and the face of the window beyond it.
class Toplevel {
 public:
  // Null when the buffers cannot be had. `size` is the content's, in
  // logical pixels; the scene has it at the scales' total, the surface at
  // their text factor.
  static std::unique_ptr<Toplevel> Create(const Connection& connection, Rect size,
                                          std::string_view title, std::string_view appId,
                                          const WindowScales& scales = {});
  Toplevel(const Toplevel&) = delete;
  Toplevel& operator=(const Toplevel&) = delete;

  // The scene, whole, to draw into; what keeps a view of it calls this
  // before each drawing.
  cairo_surface_t* scene() { return content_->scene(); }
  wl_surface* surface() const noexcept { return surface_.get(); }
  // The part of the scene that was drawn into since it was last shown.
  void Changed(const Rect& device) noexcept { content_->Changed(device); }
  // Keeps the window above `parent`, as a dialog of it.
  void SetParent(const Toplevel& parent) noexcept {
    xdg_toplevel_set_parent(toplevel_.get(), parent.toplevel_.get());
  }
  // Asks the compositor to map the window, once; the first frame follows
  // its first configure.
  void Map();
  // Sends the scene's changes if the compositor is ready for a frame; once
  // idle long enough, gives back the memory it can do without.
  void Present();
  // Nanoseconds from `now` (monotonic) until that memory is due to go; -1
  // when none is.
  std::int64_t DiscardDueIn(std::int64_t now) const noexcept;
  // The output's scale the compositor wants for the window now.
  Scale WantedScale() const noexcept { return watcher_->output(); }
  // The desktop's text factor, taken at the next Rescale.
  void SetTextScale(const Scale& text) noexcept { watcher_->SetText(text); }
  // The scales the scene is at.
  const WindowScales& scales() const noexcept { return scales_; }
  // Takes a change of the scales wanted, if there is one: a scene at the
  // new scales holding the old one stretched, and the surface at their
  // text factor. The new scales, or none when nothing changed or they
  // cannot be had (the old kept, until the scales wanted change again).
  std::optional<WindowScales> Rescale();
  bool closeRequested() const noexcept { return closeRequested_; }
  // The compositor shows the window as its active one, as of the last
  // configure.
  bool activated() const noexcept { return activated_; }
  // A picture of it has gone to the compositor.
  bool shown() const noexcept { return content_->shown(); }
  // The content's size as last configured and taken, device pixels.
  Rect deviceSize() const noexcept { return scales_.output.ToDevice(surfaceSize_); }
  // Told, before the configure that changes it is answered, whether the
  // window is to draw its own frame: the compositor offers to draw none,
  // or chose not to.
  void OnFrameWanted(std::function<void(bool)> wanted) {
    decoration_->OnWanted(std::move(wanted));
  }
  // A bar of `height` surface pixels above the content (0: none) is part
  // of the window: its geometry and fixed size take it in, while the
  // content keeps its surface's coordinates.
  void SetFrameTop(int height);
  // Lets the compositor move the window, from the seat's last press.
  void Move(const Seat& seat) noexcept;
  // Asks the compositor for its window menu at (x, y) of the surface, from
  // the seat's last press.
  void ShowMenu(const Seat& seat, int x, int y) noexcept;

 private:
  Toplevel(Rect size, const WindowScales& scales) : logical_(size), scales_(scales) {}
  // The content's surface size, surface pixels, for the size configured
  // last.
  Rect Wanted() const noexcept;
  // The content's declared size at the text factor, surface pixels.
  Rect Declared() const noexcept { return scales_.text.ToDevice(logical_); }
  // Buffers for a surface of `logical` size, the face beyond the scene;
  // false (and the old kept) when they cannot be had.
  bool MakeBuffers(const Rect& logical);
  // The surface is to show buffers for `logical` size from the next commit.
  void Resized(const Rect& logical);
  // The fixed size and the geometry, the bar above the content taken in.
  void SetBounds();
  void SetGeometry();
  bool ApplyScales(const WindowScales& scales);
  void OnConfigure(std::uint32_t serial);

  static const xdg_surface_listener kSurfaceListener;
  static const xdg_toplevel_listener kToplevelListener;

  const Rect logical_;       // the content as declared, logical pixels
  WindowScales scales_;      // the scene's
  Rect surfaceSize_{};       // the surface's, surface pixels
  std::int32_t asked_[2]{};  // the window's size configured last, surface pixels
  int frameTop_ = 0;         // the bar's height above the content, surface pixels
  Owned<wl_surface> surface_;
  // After the surface: gone before it.
  std::unique_ptr<ScaleWatcher> watcher_;
  Owned<xdg_surface> xdgSurface_;
  Owned<xdg_toplevel> toplevel_;
  // After the toplevel, which must outlive it.
  std::unique_ptr<Decoration> decoration_;
  std::unique_ptr<Content> content_;
  bool stateChanged_ = false;  // a commit is due without new pixels
  bool mapAsked_ = false;
  bool mapped_ = false;  // configured at least once
  bool closeRequested_ = false;
  bool activated_ = false, pendingActivated_ = false;
};

}  // namespace veskaro::wayland
