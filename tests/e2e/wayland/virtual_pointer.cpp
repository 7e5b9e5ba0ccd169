/*
 * Connects a Wayland client of its own to the compositor, binds the wlr virtual pointer manager
 * and makes one virtual pointer, which then sends absolute motions and left-button events, each
 * closed by a frame. MoveTo and the button calls end with a roundtrip, so the compositor has
 * handled the event when they return, and a lost connection throws there. Positions are scaled
 * against the layout width and height the pointer holds, which start as the constructor's
 * arguments.
 */
#include "tests/e2e/wayland/virtual_pointer.h"

#include <linux/input-event-codes.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace veskaro::e2e {

// The registry and the bound manager, each null until set; the destructor destroys only what is
// set.
struct VirtualPointer::Globals {
  wl_registry* registry = nullptr;
  zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

namespace {

const wl_registry_listener kRegistryListener = {
    .global =
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
           std::uint32_t) {
          // `data` points at globals_->manager, which is bound at version 1 when the manager's
          // interface is announced.
          auto* manager = static_cast<zwlr_virtual_pointer_manager_v1**>(data);
          if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) ==
              0) {
            *manager = static_cast<zwlr_virtual_pointer_manager_v1*>(wl_registry_bind(
                registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
          }
        },
    .global_remove = [](void*, wl_registry*, std::uint32_t) {},
};

}  // namespace

VirtualPointer::VirtualPointer(const std::filesystem::path& socket, int width, int height)
    : width_(width), height_(height), globals_(std::make_unique<Globals>()) {
  display_ = wl_display_connect(socket.c_str());
  if (display_ == nullptr) {
    throw std::runtime_error("cannot connect to the compositor at " + socket.string());
  }
  globals_->registry = wl_display_get_registry(display_);
  wl_registry_add_listener(globals_->registry, &kRegistryListener, &globals_->manager);
  // One roundtrip brings the globals already announced, so a manager still missing then means none
  // is offered.
  wl_display_roundtrip(display_);
  if (globals_->manager == nullptr) {
    throw std::runtime_error("the compositor offers no virtual pointers");
  }
  pointer_ =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals_->manager, nullptr);
  Sync();
}

VirtualPointer::~VirtualPointer() {
  if (pointer_ != nullptr) zwlr_virtual_pointer_v1_destroy(pointer_);
  if (globals_->manager != nullptr)
    zwlr_virtual_pointer_manager_v1_destroy(globals_->manager);
  if (globals_->registry != nullptr) wl_registry_destroy(globals_->registry);
  // The roundtrip makes the destroy requests reach the compositor before the connection closes.
  wl_display_roundtrip(display_);
  wl_display_disconnect(display_);
}

void VirtualPointer::MoveTo(int x, int y) {
  SendMoveTo(x, y);
  Sync();
}

// In halves of a pixel, so that the point lands on the pixel's centre.
void VirtualPointer::SendMoveTo(int x, int y) {
  // E.g. x = 10 in a 1024-wide layout sends 21 of 2048, 10.5 pixels in; time_ goes up by one per
  // event.
  const auto w = static_cast<std::uint32_t>(width_),
             h = static_cast<std::uint32_t>(height_);
  zwlr_virtual_pointer_v1_motion_absolute(
      pointer_, ++time_, static_cast<std::uint32_t>(2 * x + 1),
      static_cast<std::uint32_t>(2 * y + 1), 2 * w, 2 * h);
  zwlr_virtual_pointer_v1_frame(pointer_);
}

void VirtualPointer::Press() { Button(true); }
void VirtualPointer::Release() { Button(false); }
void VirtualPointer::Click() {
  Press();
  Release();
}

void VirtualPointer::Button(bool pressed) {
  // Always BTN_LEFT, stamped from the same counter as the motions, so the events keep their order.
  zwlr_virtual_pointer_v1_button(
      pointer_, ++time_, BTN_LEFT,
      pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
  zwlr_virtual_pointer_v1_frame(pointer_);
  Sync();
}

void VirtualPointer::Sync() {
  // A negative result means the connection failed, and the pointer cannot be used any more.
  if (wl_display_roundtrip(display_) < 0) {
    throw std::runtime_error("lost the compositor while moving the pointer");
  }
}

}  // namespace veskaro::e2e
