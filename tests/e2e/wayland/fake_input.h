#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <filesystem>

struct org_kde_kwin_fake_input;

namespace veskaro::e2e {

// kwin's seat driven by the test through KDE's fake-input protocol: a
// pointer, a keyboard and a touchscreen of their own. The client stays
// connected for the whole test, so that the devices stay (Xwayland loses
// the first touch after kwin drops the touchscreen); every call returns
// once the compositor has taken it.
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
  // Finger `id` down, moved and lifted, each in a frame of its own; (x, y)
  // of the layout, logical pixels with fractions.
  void TouchDown(std::uint32_t id, double x, double y);
  void TouchMove(std::uint32_t id, double x, double y);
  void TouchUp(std::uint32_t id);

 private:
  void Sync();

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  org_kde_kwin_fake_input* input_ = nullptr;
};

}  // namespace veskaro::e2e
