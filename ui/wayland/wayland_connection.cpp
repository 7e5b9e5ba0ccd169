#include "ui/wayland/wayland_connection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace veskaro::wayland {

namespace {

template <typename T>
Owned<T> BindGlobal(wl_registry* registry, std::uint32_t name, const wl_interface& type,
                    std::uint32_t offered, std::uint32_t wanted) {
  const std::uint32_t version = std::min(offered, wanted);
  return Owned<T>(static_cast<T*>(wl_registry_bind(registry, name, &type, version)));
}

}  // namespace

const wl_registry_listener Connection::kRegistryListener = {
    .global =
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
           std::uint32_t version) {
          static_cast<Connection*>(data)->Bind(registry, name, interface, version);
        },
    .global_remove =
        [](void* data, wl_registry*, std::uint32_t name) {
          static_cast<Connection*>(data)->Unbind(name);
        },
};

// The compositor takes a client that does not answer for hung.
const xdg_wm_base_listener Connection::kWmBaseListener = {
    .ping = [](void*, xdg_wm_base* base,
               std::uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

std::string Connection::DisplayName() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return name != nullptr && *name != '\0' ? name : "wayland-0";
}

std::unique_ptr<Connection> Connection::Open(std::string& failure) {
  Owned<wl_display> display(wl_display_connect(nullptr));
  if (!display) {
    failure = "veskaro: cannot connect to the Wayland compositor \"" + DisplayName() +
              "\"; is WAYLAND_DISPLAY set?\n";
    return nullptr;
  }
  std::unique_ptr<Connection> c(new Connection(std::move(display)));
  c->registry_.reset(wl_display_get_registry(c->display()));
  wl_registry_add_listener(c->registry_.get(), &kRegistryListener, c.get());
  // The second round trip has the globals bound in the first tell their
  // state: the outputs their scale, which a fatal box at start needs, and
  // the seat its devices.
  if (wl_display_roundtrip(c->display()) < 0 || wl_display_roundtrip(c->display()) < 0) {
    failure = "veskaro: lost the connection to the Wayland compositor \"" +
              DisplayName() + "\"\n";
    return nullptr;
  }
  if (const char* missing = c->Missing()) {
    failure = "veskaro: the Wayland compositor \"" + DisplayName() + "\" offers no " +
              missing + "\n";
    return nullptr;
  }
  xdg_wm_base_add_listener(c->wmBase(), &kWmBaseListener, nullptr);
  c->reader_ = Reader::Start(c->display(), c->inbox_->queue());
  if (!c->reader_) {
    failure = "veskaro: cannot start reading from the Wayland compositor \"" +
              DisplayName() + "\"\n";
    return nullptr;
  }
  return c;
}

void Connection::Bind(wl_registry* registry, std::uint32_t name, const char* interface,
                      std::uint32_t version) {
  const std::string_view type = interface;
  if (type == wl_compositor_interface.name) {
    compositor_ =
        BindGlobal<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
  } else if (type == wl_shm_interface.name) {
    shm_ = BindGlobal<wl_shm>(registry, name, wl_shm_interface, version, 1);
  } else if (type == xdg_wm_base_interface.name) {
    wmBase_ = BindGlobal<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 1);
  } else if (type == wp_viewporter_interface.name) {
    viewporter_ =
        BindGlobal<wp_viewporter>(registry, name, wp_viewporter_interface, version, 1);
  } else if (type == wp_fractional_scale_manager_v1_interface.name) {
    fractionalScales_ = BindGlobal<wp_fractional_scale_manager_v1>(
        registry, name, wp_fractional_scale_manager_v1_interface, version, 1);
  } else if (type == zxdg_decoration_manager_v1_interface.name) {
    decorations_ = BindGlobal<zxdg_decoration_manager_v1>(
        registry, name, zxdg_decoration_manager_v1_interface, version, 1);
  } else if (type == wl_subcompositor_interface.name) {
    subcompositor_ = BindGlobal<wl_subcompositor>(registry, name,
                                                  wl_subcompositor_interface, version, 1);
  } else if (type == wl_output_interface.name) {
    outputs_.Add(registry, name, version);
  } else if (type == wl_seat_interface.name && !seat_) {
    seat_ = BindGlobal<wl_seat>(registry, name, wl_seat_interface, version, 5);
    input_ = std::make_unique<Seat>(seat_.get(), *inbox_);
  }
}

const char* Connection::Missing() const noexcept {
  if (!compositor_) return wl_compositor_interface.name;
  if (!shm_) return wl_shm_interface.name;
  if (!wmBase_) return xdg_wm_base_interface.name;
  if (!seat_) return wl_seat_interface.name;
  return nullptr;
}

}  // namespace veskaro::wayland
