#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/wayland/fake_input.h"
#include "tests/support/child_process.h"
#include "tests/support/image.h"
#include "tests/support/temp_dir.h"

namespace veskaro::e2e {

// A window as kwin has it: its title and the frame's place and size in
// logical pixels, title bar and all.
struct KwinWindow {
  std::string caption;
  double x = 0, y = 0, width = 0, height = 0;
};

// Whether kwin starts an X server of its own for X11 clients.
enum class Xwayland { Off, On };

// A headless kwin of its own, on a session bus of its own, with one virtual
// output at a fractional scale, fake input on its seat and its screenshots;
// it frames the windows that ask it to with Breeze.
class KwinSession {
 public:
  // The layout's size, in logical pixels at any scale.
  static constexpr int kWidth = 1024, kHeight = 768;

  // One output of the layout's size at `scale`, as kwin's command line
  // takes it (e.g. "1.5").
  explicit KwinSession(const std::string& scale, Xwayland x = Xwayland::Off);
  ~KwinSession();
  KwinSession(const KwinSession&) = delete;
  KwinSession& operator=(const KwinSession&) = delete;

  // What a client needs to find this compositor.
  Environment ClientEnvironment() const;
  // The display of its X server, such as ":1"; empty without one.
  const std::string& XDisplay() const { return xDisplay_; }
  FakeInput& input() { return *input_; }
  // The whole layout's device pixels, without the pointer.
  Image Capture() const;
  // The same with the pointer where it is, shown on top.
  Image CaptureWithPointer() const;
  // The output at another scale, as the desktop's settings would set it;
  // whether kwin applied it.
  bool SetScale(double scale) const;
  // Every window it manages, as its scripting sees them.
  std::vector<KwinWindow> Windows();

 private:
  void Configure() const;
  void StartBus();
  void StartKwin(const std::string& scale, Xwayland x);
  void AwaitXwayland();

  TempDir folder_;
  std::filesystem::path runtime_;
  std::string busAddress_;
  std::string xDisplay_;
  std::unique_ptr<ChildProcess> bus_;
  std::unique_ptr<ChildProcess> kwin_;
  std::unique_ptr<FakeInput> input_;
  int scripts_ = 0;
};

}  // namespace veskaro::e2e
