#pragma once

#include <exception>
#include <memory>
#include <string>

#include "ui/wayland/wayland_handles.h"
#include "ui/wayland/wayland_inbox.h"
#include "ui/wayland/wayland_outputs.h"
#include "ui/wayland/wayland_reader.h"
#include "ui/wayland/wayland_seat.h"

namespace veskaro::wayland {

// The compositor has gone, or broke the connection. Thrown out of the loop
// (the sink's Lost, between libwayland's calls, never inside its callbacks)
// to where the platform entered it, so that everything on the way is
// released as on any other way out.
struct ConnectionLost final : std::exception {
  const char* what() const noexcept override { return "the Wayland connection is lost"; }
};

// The connection to the compositor with the globals the program needs.
class Connection {
 public:
  // Null when no compositor answers (within a bound: a silent one counts as
  // none) or one lacks a needed global; then `failure` says which, as a
  // line for the error output. `ownFrame`: the compositor's xdg-decoration
  // is left unbound, as where it offers none.
  static std::unique_ptr<Connection> Open(std::string& failure, bool ownFrame);
  // The compositor's name as WAYLAND_DISPLAY gives it, for messages.
  static std::string DisplayName();

  wl_display* display() const noexcept { return display_.get(); }
  int fd() const noexcept { return wl_display_get_fd(display_.get()); }
  wl_compositor* compositor() const noexcept { return compositor_.get(); }
  wl_shm* shm() const noexcept { return shm_.get(); }
  xdg_wm_base* wmBase() const noexcept { return wmBase_.get(); }
  // Both, or null: a fractional scale needs a viewport to show the buffer
  // at the surface's logical size.
  wp_viewporter* viewporter() const noexcept {
    return fractionalScales_ ? viewporter_.get() : nullptr;
  }
  wp_fractional_scale_manager_v1* fractionalScales() const noexcept {
    return viewporter_ ? fractionalScales_.get() : nullptr;
  }
  // Null where the compositor offers none: then windows draw their own frame.
  zxdg_decoration_manager_v1* decorations() const noexcept { return decorations_.get(); }
  // Null where the compositor offers none: then a window goes without a frame.
  wl_subcompositor* subcompositor() const noexcept { return subcompositor_.get(); }
  const Outputs& outputs() const noexcept { return outputs_; }
  // The seat's input, listened to from the start.
  Seat& input() const noexcept { return *input_; }
  // Where the seat's pointer and keyboard events wait for the loop.
  Inbox& inbox() const noexcept { return *inbox_; }
  // What reads the connection, from the end of Open on: the loop only
  // waits for it and dispatches.
  Reader& reader() const noexcept { return *reader_; }

 private:
  Connection(Owned<wl_display> display, bool ownFrame)
      : display_(std::move(display)),
        inbox_(std::make_unique<Inbox>(display_.get())),
        ownFrame_(ownFrame) {}
  void Bind(wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version);
  void Unbind(std::uint32_t name) { outputs_.Remove(name); }
  // The first global the program needs and did not get; null when none.
  const char* Missing() const noexcept;

  static const wl_registry_listener kRegistryListener;
  static const xdg_wm_base_listener kWmBaseListener;

  // The display first, so that it goes after every proxy.
  Owned<wl_display> display_;
  // Before the seat, so that it goes after the devices that queue there.
  std::unique_ptr<Inbox> inbox_;
  const bool ownFrame_;
  Owned<wl_registry> registry_;
  Owned<wl_compositor> compositor_;
  Owned<wl_shm> shm_;
  Owned<xdg_wm_base> wmBase_;
  Owned<wp_viewporter> viewporter_;
  Owned<wp_fractional_scale_manager_v1> fractionalScales_;
  Owned<zxdg_decoration_manager_v1> decorations_;
  Owned<wl_subcompositor> subcompositor_;
  Owned<wl_seat> seat_;
  std::unique_ptr<Seat> input_;
  Outputs outputs_;
  // Last, so that it stops before anything it reads for goes.
  std::unique_ptr<Reader> reader_;
};

}  // namespace veskaro::wayland
