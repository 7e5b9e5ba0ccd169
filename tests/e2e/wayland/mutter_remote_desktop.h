#pragma once

#include <cstdint>
#include <string>

#include "tests/e2e/wayland/kwin_bus.h"

namespace veskaro::e2e {

// A remote-desktop session of mutter's over its one monitor, as a
// remote-desktop client would open one: a screen cast of the monitor
// (touch is placed on a stream, and the stream is how its pixels are read)
// and input sent through it. The session lasts as long as this connection
// to the bus.
class MutterRemoteDesktop {
 public:
  // On the session bus at `busAddress`, once mutter answers there.
  explicit MutterRemoteDesktop(const std::string& busAddress);
  ~MutterRemoteDesktop();
  MutterRemoteDesktop(const MutterRemoteDesktop&) = delete;
  MutterRemoteDesktop& operator=(const MutterRemoteDesktop&) = delete;

  // Finger `slot` down, moved and lifted at (x, y) of the monitor, logical
  // pixels with fractions. Each returns once mutter has taken it.
  void TouchDown(std::uint32_t slot, double x, double y);
  void TouchMove(std::uint32_t slot, double x, double y);
  void TouchUp(std::uint32_t slot);
  // The pointer to (x, y), and its left button.
  void MoveTo(double x, double y);
  void Press();
  void Release();
  // A key, by its evdev code, pressed and released.
  void Tap(std::uint32_t key);

 private:
  Variant Call(const char* service, const std::string& path, const char* interface,
               const char* method, GVariant* arguments, const char* reply);
  // A call on the remote-desktop session.
  void Notify(const char* method, GVariant* arguments);
  std::string Connector();

  Bus bus_;
  std::string session_;
  std::string stream_;
};

}  // namespace veskaro::e2e
