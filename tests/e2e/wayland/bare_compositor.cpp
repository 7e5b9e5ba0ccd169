/*
 * Runs a minimal Wayland server on a thread of its own. The constructor makes the display and its
 * socket in a private temporary runtime folder, advertises the two globals and then starts Serve,
 * which dispatches and flushes until the destructor sets stop_. A client-created listener counts
 * each connection in clients_, which the test thread reads through the atomic.
 */
#include "tests/e2e/wayland/bare_compositor.h"

#include <sys/stat.h>
#include <wayland-server.h>

#include <stdexcept>

namespace veskaro::e2e {

BareCompositor::BareCompositor() {
  // libwayland-server wants its runtime folder private.
  chmod(runtime_.path().c_str(), 0700);
  display_ = wl_display_create();
  // If the display cannot be made or its socket added, the constructor throws before any thread
  // starts, so nothing is left serving.
  if (display_ == nullptr ||
      wl_display_add_socket(display_, (runtime_.path() / socketName_).c_str()) != 0) {
    if (display_ != nullptr) wl_display_destroy(display_);
    throw std::runtime_error("the bare compositor has no socket");
  }
  // The program leaves on finding what is missing: nothing reaches these.
  wl_global_create(display_, &wl_compositor_interface, 1, nullptr,
                   Bind<&wl_compositor_interface>);
  wl_global_create(display_, &wl_shm_interface, 1, nullptr, Bind<&wl_shm_interface>);
  // The C callback reaches this object only through arrivals_, so arrivals_ must keep its address;
  // copying is deleted for that reason.
  arrivals_.self = this;
  arrivals_.listener.notify = [](wl_listener* listener, void*) {
    // The listener is the first member of its standard-layout holder.
    reinterpret_cast<Arrivals*>(listener)->self->clients_++;
  };
  wl_display_add_client_created_listener(display_, &arrivals_.listener);
  server_ = std::thread([this] { Serve(); });
}

BareCompositor::~BareCompositor() {
  stop_ = true;
  server_.join();
  wl_display_destroy_clients(display_);
  wl_display_destroy(display_);
}

Environment BareCompositor::ClientEnvironment() const {
  return {{"XDG_RUNTIME_DIR", runtime_.path().string()},
          {"WAYLAND_DISPLAY", socketName_}};
}

template <const wl_interface* Type>
void BareCompositor::Bind(wl_client* client, void*, std::uint32_t version,
                          std::uint32_t id) {
  // The resource gets whatever version the client asked for, and no request handlers are set on
  // it.
  if (wl_resource_create(client, Type, static_cast<int>(version), id) == nullptr) {
    wl_client_post_no_memory(client);
    return;
  }
}

void BareCompositor::Serve() {
  wl_event_loop* loop = wl_display_get_event_loop(display_);
  while (!stop_) {
    // The 20 ms timeout bounds how long the destructor's join waits after stop_ is set.
    wl_event_loop_dispatch(loop, 20);
    wl_display_flush_clients(display_);
  }
}

}  // namespace veskaro::e2e
