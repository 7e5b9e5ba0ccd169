#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/image.h"
#include "tests/support/input.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_display.h"
#include "tests/support/xvfb_server.h"

namespace veskaro::e2e {

// GNOME's compositor (mutter), which offers no xdg-decoration, in a D-Bus
// session of its own, for the tests of the window's own frame. It runs
// nested in a private Xvfb, its one output filling the X screen: what it
// shows is read back from the X screen, and input sent there with XTEST
// reaches its seat as a pointer's and a keyboard's.
class MutterSession {
 public:
  // The output's size, logical pixels, at any scale.
  static constexpr int kWidth = XvfbServer::kWidth, kHeight = XvfbServer::kHeight;

  // One output at integer `scale`, as large as the X screen: device pixels
  // are the X screen's.
  explicit MutterSession(int scale = 1);
  ~MutterSession();
  MutterSession(const MutterSession&) = delete;
  MutterSession& operator=(const MutterSession&) = delete;

  int scale() const { return scale_; }
  // What a client needs to find this compositor.
  Environment ClientEnvironment() const;
  Input& input() { return *input_; }
  // The whole output's device pixels, with the pointer moved to its far corner first:
  // mutter draws it into the picture.
  Image Capture();
  // The same with the pointer where it is, drawn where it is.
  Image CaptureWithPointer() const;

 private:
  void StartBus();
  void StartMutter();

  const int scale_;
  XvfbServer xvfb_;
  TempDir folder_;
  std::filesystem::path runtime_;
  std::string bus_;
  std::unique_ptr<ChildProcess> busDaemon_;
  std::unique_ptr<ChildProcess> mutter_;
  std::unique_ptr<XDisplay> x_;
  std::unique_ptr<Input> input_;
};

}  // namespace veskaro::e2e
