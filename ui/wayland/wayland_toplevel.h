#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/scale.h"
#include "ui/wayland/wayland_connection.h"
#include "ui/wayland/wayland_damage.h"
#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_shm_buffer.h"
#include "ui/wayland/wayland_surface_scale.h"
#include "ui/window_description.h"

namespace veskaro::wayland {

// The main window: a surface with the xdg_toplevel role, whose whole
// picture (the scene) the program keeps at device resolution and draws into,
// and two buffers that take the scene's changes to the compositor, one
// frame at a time. At idle the buffer last sent holds the scene whole, and
// the scene's memory goes until it is next drawn into. A larger size the
// compositor configures (a tiling one) makes the buffers larger, the scene
// at their top left and the face of the window beyond it.
class Toplevel {
 public:
  // Null when the buffers cannot be had. `size` is the content's, in
  // logical pixels; the scene has it at the scales' total, the surface at
  // their text factor.
  static std::unique_ptr<Toplevel> Create(const Connection& connection, Rect size,
                                          std::string_view title, std::string_view appId,
                                          const WindowScales& scales = {});

  // The scene, whole, to draw into; what keeps a view of it calls this
  // before each drawing.
  cairo_surface_t* scene();
  wl_surface* surface() const noexcept { return surface_.get(); }
  // The part of the scene that was drawn into since it was last shown.
  void Changed(const Rect& device) noexcept;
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
  // The compositor's preferred fractional scale where it offers one, else
  // the largest scale among the outputs the window is on; 1 before either
  // is known.
  Scale WantedScale() const noexcept;
  // A scene of `size` device pixels for `scales`, holding the old one
  // stretched to it, and the surface at their text factor; false (and the
  // old kept) when it cannot be had.
  bool Rescale(const Rect& size, const WindowScales& scales);
  bool closeRequested() const noexcept { return closeRequested_; }
  // The compositor shows the window as its active one, as of the last
  // configure.
  bool activated() const noexcept { return activated_; }
  // A picture of it has gone to the compositor.
  bool shown() const noexcept { return shown_; }
  // The content's size as last configured and taken, device pixels.
  Rect deviceSize() const noexcept { return scales_.output.ToDevice(surfaceSize_); }
  // Told, before the configure that changes it is answered, whether the
  // window is to draw its own frame: the compositor offers to draw none,
  // or chose not to.
  void OnFrameWanted(std::function<void(bool)> wanted) {
    frameWanted_ = std::move(wanted);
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
  explicit Toplevel(const Outputs& outputs) : outputs_(outputs) {}
  // The content's surface size, surface pixels, for the size configured
  // last.
  Rect Wanted() const noexcept;
  // The content's declared size at the text factor, surface pixels.
  Rect Declared() const noexcept { return scales_.text.ToDevice(logical_); }
  // Buffers for a surface of `logical` size, the face beyond the scene;
  // false (and the old kept) when they cannot be had.
  bool MakeBuffers(const Rect& logical);
  void SetGeometry();
  void Copy(ShmBuffer& buffer, const Rect& box);
  bool SpareToDiscard() const noexcept;
  bool SceneToDiscard() const noexcept;
  void DiscardSpare() noexcept;
  void DiscardScene() noexcept;
  // Before the scene is read, drawn into or replaced.
  void RestoreScene();
  int SceneWidth() const noexcept;
  int SceneHeight() const noexcept;
  void OnConfigure(std::uint32_t serial);
  void AskForDecoration(zxdg_decoration_manager_v1* manager);

  static const xdg_surface_listener kSurfaceListener;
  static const xdg_toplevel_listener kToplevelListener;
  static const wl_callback_listener kFrameListener;
  static const wl_surface_listener kOutputListener;
  static const wp_fractional_scale_v1_listener kFractionalListener;
  static const zxdg_toplevel_decoration_v1_listener kDecorationListener;

  const Outputs& outputs_;
  wl_shm* shm_ = nullptr;
  Rect logical_{};           // the content as declared, logical pixels
  WindowScales scales_;      // the scene's
  Rect surfaceSize_{};       // the surface's, surface pixels
  std::int32_t asked_[2]{};  // the window's size configured last, surface pixels
  int frameTop_ = 0;         // the bar's height above the content, surface pixels
  std::vector<const wl_output*> on_;  // the outputs the window is on
  std::unique_ptr<Pixels> scene_;
  bool sceneDiscarded_ = false;  // the buffer last sent holds it
  Owned<wl_surface> surface_;
  Owned<xdg_surface> xdgSurface_;
  Owned<xdg_toplevel> toplevel_;
  // Where the compositor offers fractional scales: the buffer, of any size,
  // shown at the window's logical size, at buffer scale 1.
  Owned<wp_viewport> viewport_;
  Owned<wp_fractional_scale_v1> fractional_;
  std::optional<std::uint32_t> preferred120_;
  // After the toplevel, which must outlive it.
  Owned<zxdg_toplevel_decoration_v1> decoration_;
  Owned<wl_callback> frame_;
  struct Slot {
    std::unique_ptr<ShmBuffer> buffer;
    Damage stale;  // what this buffer lacks of the scene
    bool discarded = false;
  };
  std::array<Slot, 2> slots_;
  Slot* lastSent_ = nullptr;
  Damage unsent_;               // what changed since the last commit
  std::int64_t lastFrame_ = 0;  // when the last picture went, monotonic ns
  bool idleDone_ = false;       // what could go at idle since then went
  std::function<void(bool)> frameWanted_;
  bool ownFrame_ = false;      // what the compositor's last word asks
  bool frameShown_ = false;    // what the window was last told
  bool stateChanged_ = false;  // a commit is due without new pixels
  bool mapAsked_ = false;
  bool mapped_ = false;  // configured at least once
  bool closeRequested_ = false;
  bool activated_ = false, pendingActivated_ = false;
  bool shown_ = false;
};

}  // namespace veskaro::wayland
