/*
 * Drives a compositor's pointer, keyboard and touch through the org_kde_kwin_fake_input protocol,
 * from a client connection of its own. The constructor connects to the given socket, binds the
 * version 4 global found in the first roundtrip and authenticates. Each input method then sends
 * its requests and calls Sync, so the compositor has processed them before the method returns. The
 * destructor releases the object and flushes that with a roundtrip before disconnecting.
 */
#include "tests/e2e/wayland/fake_input.h"

#include <linux/input-event-codes.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "fake-input-client-protocol.h"

namespace veskaro::e2e {

namespace {

// Version 4 has absolute motion and keys.
const wl_registry_listener kRegistryListener = {
    .global =
        [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
           std::uint32_t version) {
          // data points at the input_ member, so a bind made during the roundtrip shows up in the
          // constructor.
          auto* input = static_cast<org_kde_kwin_fake_input**>(data);
          if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 &&
              version >= 4) {
            *input = static_cast<org_kde_kwin_fake_input*>(
                wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
          }
        },
    .global_remove = [](void*, wl_registry*, std::uint32_t) {},
};

}  // namespace

FakeInput::FakeInput(const std::filesystem::path& socket) {
  display_ = wl_display_connect(socket.c_str());
  if (display_ == nullptr) {
    throw std::runtime_error("cannot connect to the compositor at " + socket.string());
  }
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &kRegistryListener, &input_);
  // One roundtrip is enough to receive every global advertised at connection time.
  wl_display_roundtrip(display_);
  if (input_ == nullptr) {
    wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
    throw std::runtime_error("the compositor offers no fake input of version 4");
  }
  // Nothing is taken before it; kwin asks no one when told to trust all.
  org_kde_kwin_fake_input_authenticate(input_, "veskaro tests", "end-to-end input");
  Sync();
}

FakeInput::~FakeInput() {
  org_kde_kwin_fake_input_destroy(input_);
  wl_registry_destroy(registry_);
  wl_display_roundtrip(display_);
  wl_display_disconnect(display_);
}

void FakeInput::MoveTo(double x, double y) {
  // wl_fixed has 24.8 fixed-point precision, so positions are rounded to 1/256 of a unit.
  org_kde_kwin_fake_input_pointer_motion_absolute(input_, wl_fixed_from_double(x),
                                                  wl_fixed_from_double(y));
  Sync();
}

void FakeInput::Press() {
  org_kde_kwin_fake_input_button(input_, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
  Sync();
}

void FakeInput::Release() {
  org_kde_kwin_fake_input_button(input_, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
  Sync();
}

void FakeInput::Tap(std::uint32_t key) {
  org_kde_kwin_fake_input_keyboard_key(input_, key, WL_KEYBOARD_KEY_STATE_PRESSED);
  // Press and release go out together and are confirmed by a single roundtrip.
  org_kde_kwin_fake_input_keyboard_key(input_, key, WL_KEYBOARD_KEY_STATE_RELEASED);
  Sync();
}

void FakeInput::TouchDown(std::uint32_t id, double x, double y) {
  org_kde_kwin_fake_input_touch_down(input_, id, wl_fixed_from_double(x),
                                     wl_fixed_from_double(y));
  // Touch events take effect as a group only after a frame, so each method closes its own frame.
  org_kde_kwin_fake_input_touch_frame(input_);
  Sync();
}

void FakeInput::TouchMove(std::uint32_t id, double x, double y) {
  org_kde_kwin_fake_input_touch_motion(input_, id, wl_fixed_from_double(x),
                                       wl_fixed_from_double(y));
  org_kde_kwin_fake_input_touch_frame(input_);
  Sync();
}

void FakeInput::TouchUp(std::uint32_t id) {
  org_kde_kwin_fake_input_touch_up(input_, id);
  org_kde_kwin_fake_input_touch_frame(input_);
  Sync();
}

void FakeInput::Sync() {
  // A failed roundtrip means the connection is gone, and every input method reports that by
  // throwing.
  if (wl_display_roundtrip(display_) < 0) {
    throw std::runtime_error("lost the compositor while sending input");
  }
}

}  // namespace veskaro::e2e
