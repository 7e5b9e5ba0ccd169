#include "ui/wayland/wayland_decoration.h"

namespace veskaro::wayland {

// The compositor's choice follows the request, or overrides it.
const zxdg_toplevel_decoration_v1_listener Decoration::kListener = {
    .configure =
        [](void* data, zxdg_toplevel_decoration_v1*, std::uint32_t mode) {
          static_cast<Decoration*>(data)->own_ =
              mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE;
        },
};

// Without the protocol the compositor draws nothing around the window.
Decoration::Decoration(zxdg_decoration_manager_v1* manager, xdg_toplevel* toplevel) {
  if (manager == nullptr) {
    own_ = true;
    return;
  }
  decoration_.reset(
      zxdg_decoration_manager_v1_get_toplevel_decoration(manager, toplevel));
  zxdg_toplevel_decoration_v1_add_listener(decoration_.get(), &kListener, this);
  zxdg_toplevel_decoration_v1_set_mode(decoration_.get(),
                                       ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
}

void Decoration::Configured() {
  if (own_ == shown_ || !wanted_) return;
  shown_ = own_;
  wanted_(own_);
}

}  // namespace veskaro::wayland
