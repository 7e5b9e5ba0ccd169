#pragma once

#include <functional>

#include "ui/wayland/wayland_handles.h"

namespace veskaro::wayland {

// Whether a toplevel draws its own frame: it asks for the compositor's
// through xdg-decoration and follows each configure's mode; where the
// compositor offers no xdg-decoration, it draws its own.
class Decoration {
 public:
  // `manager` null: the compositor offers none. Gone before `toplevel`.
  Decoration(zxdg_decoration_manager_v1* manager, xdg_toplevel* toplevel);
  Decoration(const Decoration&) = delete;
  Decoration& operator=(const Decoration&) = delete;

  // Told whether the window is to draw its own frame whenever that changes.
  void OnWanted(std::function<void(bool)> wanted) { wanted_ = std::move(wanted); }
  // At a configure, before its ack, so that the commit answering it shows
  // the window as the compositor asked for it.
  void Configured();

 private:
  static const zxdg_toplevel_decoration_v1_listener kListener;

  Owned<zxdg_toplevel_decoration_v1> decoration_;
  std::function<void(bool)> wanted_;
  bool own_ = false;    // what the compositor's last word asks
  bool shown_ = false;  // what the window was last told
};

}  // namespace veskaro::wayland
