/*
 * Changes one output's scale through a short-lived Wayland client. A registry roundtrip binds the
 * output management global and the first output device, a dispatcher on the device collects the
 * mode objects kwin creates for it, and a configuration carrying the new scale is applied. The
 * display is then dispatched until kwin answers applied or failed. The Client's destructor
 * releases every proxy before disconnecting, including when a throw leaves early.
 */
#include "tests/e2e/wayland/kwin_output_scale.h"

#include <wayland-client.h>

#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "kde-output-device-v2-client-protocol.h"
#include "kde-output-management-v2-client-protocol.h"

namespace veskaro::e2e {

namespace {

// A client of its own for the one change; everything it got goes with it.
struct Client {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  kde_output_management_v2* management = nullptr;
  kde_output_device_v2* device = nullptr;
  std::vector<wl_proxy*> modes;  // the device's, made by kwin
  // Empty until kwin answers; true on applied, false on failed.
  std::optional<bool> applied;

  ~Client() {
    for (wl_proxy* mode : modes) wl_proxy_destroy(mode);
    if (device != nullptr) kde_output_device_v2_destroy(device);
    if (management != nullptr) kde_output_management_v2_destroy(management);
    if (registry != nullptr) wl_registry_destroy(registry);
    if (display != nullptr) wl_display_disconnect(display);
  }
};

const wl_registry_listener kRegistryListener = {
    .global =
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
           std::uint32_t) {
          auto* c = static_cast<Client*>(data);
          if (std::strcmp(interface, kde_output_management_v2_interface.name) == 0) {
            c->management = static_cast<kde_output_management_v2*>(
                wl_registry_bind(registry, name, &kde_output_management_v2_interface, 1));
          } else if (std::strcmp(interface, kde_output_device_v2_interface.name) == 0 &&
                     c->device == nullptr) {
            c->device = static_cast<kde_output_device_v2*>(
                wl_registry_bind(registry, name, &kde_output_device_v2_interface, 1));
          }
        },
    .global_remove = [](void*, wl_registry*, std::uint32_t) {},
};

// Of the device's many events only its modes matter, to be let go at the
// end: a dispatcher takes them all without a handler for each.
int OnDeviceEvent(const void*, void* target, std::uint32_t, const wl_message* event,
                  wl_argument* arguments) {
  // A mode event's first argument is the new mode object kwin made, and its proxy is kept so the
  // destructor can destroy it; the user data is the Client given to wl_proxy_add_dispatcher.
  if (std::strcmp(event->name, "mode") == 0) {
    auto* c =
        static_cast<Client*>(wl_proxy_get_user_data(static_cast<wl_proxy*>(target)));
    c->modes.push_back(reinterpret_cast<wl_proxy*>(arguments[0].o));
  }
  return 0;
}

const kde_output_configuration_v2_listener kConfigurationListener = {
    .applied =
        [](void* data, kde_output_configuration_v2*) {
          static_cast<Client*>(data)->applied = true;
        },
    .failed =
        [](void* data, kde_output_configuration_v2*) {
          static_cast<Client*>(data)->applied = false;
        },
};

}  // namespace

bool SetOutputScale(const std::filesystem::path& socket, double scale) {
  Client c;
  c.display = wl_display_connect(socket.c_str());
  if (c.display == nullptr) {
    throw std::runtime_error("cannot connect to the compositor at " + socket.string());
  }
  c.registry = wl_display_get_registry(c.display);
  wl_registry_add_listener(c.registry, &kRegistryListener, &c);
  // One roundtrip gets every global announced and bound before the check below.
  wl_display_roundtrip(c.display);
  if (c.management == nullptr || c.device == nullptr) {
    throw std::runtime_error("kwin offers no output management");
  }
  wl_proxy_add_dispatcher(reinterpret_cast<wl_proxy*>(c.device), OnDeviceEvent, nullptr,
                          &c);
  kde_output_configuration_v2* configuration =
      kde_output_management_v2_create_configuration(c.management);
  kde_output_configuration_v2_add_listener(configuration, &kConfigurationListener, &c);
  // wl_fixed_from_double stores 24.8 fixed point, so 1.25 goes over the wire as 320.
  kde_output_configuration_v2_scale(configuration, c.device, wl_fixed_from_double(scale));
  kde_output_configuration_v2_apply(configuration);
  // The loop tests whether the optional holds an answer, not its value, so a failed answer ends it
  // as well; it also ends when dispatch reports the connection lost.
  while (!c.applied && wl_display_dispatch(c.display) >= 0) {
  }
  kde_output_configuration_v2_destroy(configuration);
  // Reached with no answer only when dispatch failed; otherwise the held value is returned, false
  // for a refused scale.
  if (!c.applied) throw std::runtime_error("lost kwin while changing the scale");
  return *c.applied;
}

}  // namespace veskaro::e2e
