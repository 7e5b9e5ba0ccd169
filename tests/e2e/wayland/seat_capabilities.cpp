/*
 * Connects once to a compositor, binds the first wl_seat its registry announces, and returns the
 * capability mask that the seat's capabilities event brings, having torn the connection down
 * first.
 */
#include "tests/e2e/wayland/seat_capabilities.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace veskaro::e2e {

namespace {

// State the two listeners share: the seat, null until one is bound, and its last capability mask,
// 0 if none came.
struct Seat {
  wl_seat* seat = nullptr;
  std::uint32_t capabilities = 0;
};

const wl_seat_listener kSeatListener = {
    .capabilities =
        [](void* data, wl_seat*, std::uint32_t capabilities) {
          static_cast<Seat*>(data)->capabilities = capabilities;
        },
    .name = [](void*, wl_seat*, const char*) {},
};

const wl_registry_listener kRegistryListener = {
    .global =
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
           std::uint32_t) {
          auto* seat = static_cast<Seat*>(data);
          // Only the first seat is bound; later seats and every other interface are passed over.
          if (seat->seat != nullptr ||
              std::strcmp(interface, wl_seat_interface.name) != 0) {
            return;
          }
          seat->seat = static_cast<wl_seat*>(
              wl_registry_bind(registry, name, &wl_seat_interface, 2));
          wl_seat_add_listener(seat->seat, &kSeatListener, seat);
        },
    .global_remove = [](void*, wl_registry*, std::uint32_t) {},
};

}  // namespace

std::uint32_t SeatCapabilities(const std::filesystem::path& socket) {
  wl_display* display = wl_display_connect(socket.c_str());
  if (display == nullptr) {
    throw std::runtime_error("cannot connect to the compositor at " + socket.string());
  }
  Seat seat;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &seat);
  // The seat's globals, then its capabilities.
  const bool answered =
      wl_display_roundtrip(display) >= 0 && wl_display_roundtrip(display) >= 0;
  // Torn down before the check, so the throw leaks nothing; with no seat announced the answer is
  // 0.
  if (seat.seat != nullptr) wl_seat_destroy(seat.seat);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  if (!answered) throw std::runtime_error("lost the compositor asking for its seat");
  return seat.capabilities;
}

}  // namespace veskaro::e2e
