#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <filesystem>

struct org_kde_kwin_fake_input;

namespace veskaro::e2e {

// kwin's seat driven by the test through KDE's fake-input protocol: a
// pointer and a keyboard of their own. The client stays connected for the
// whole test, so that the devices stay; every call returns once the
// compositor has taken it.
class FakeInput {
 public:
  // On the compositor listening at `socket`.
  explicit FakeInput(const std::filesystem::path& socket);
  ~FakeInput();
  FakeInput(const FakeInput&) = delete;
  FakeInput& operator=(const FakeInput&) = delete;

  // To (x, y) of the layout, logical pixels with fractions.
  void MoveTo(double x, double y);
  void Press();
  void Release();
  // A key, by its evdev code, pressed and released.
  void Tap(std::uint32_t key);

 private:
  void Sync();

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  org_kde_kwin_fake_input* input_ = nullptr;
};

}  // namespace veskaro::e2e
