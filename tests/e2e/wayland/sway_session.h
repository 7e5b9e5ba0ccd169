#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/wayland/fake_devices.h"
#include "tests/e2e/wayland/virtual_pointer.h"
#include "tests/support/child_process.h"
#include "tests/support/image.h"
#include "tests/support/temp_dir.h"

namespace veskaro::e2e {

// A headless sway of its own, with a keyboard (a waiting wtype) and a
// virtual pointer on its seat, for the tests of the Wayland program.
// Windows of app_id "veskaro" float at the layout's top-left corner.
class SwaySession {
 public:
  // The layout's size, in logical pixels at any scale.
  static constexpr int kWidth = 1024, kHeight = 768;

  // One output at integer `scale`, as large as the layout at that scale;
  // with `devices`, which outlive it, its seat has their pen and touch too.
  explicit SwaySession(int scale = 1, FakeDevices* devices = nullptr);
  ~SwaySession();
  SwaySession(const SwaySession&) = delete;
  SwaySession& operator=(const SwaySession&) = delete;

  // What a client needs to find this compositor.
  Environment ClientEnvironment() const;
  const std::string& socketName() const { return socketName_; }
  const std::filesystem::path& ipcSocket() const { return ipc_; }
  pid_t pid() const { return sway_->pid(); }
  VirtualPointer& pointer() { return *pointer_; }
  // The virtual pointer ended as it is, a button held or not: a mouse
  // unplugged, and with the seat's last pointer device its pointer.
  void UnplugPointer() { pointer_.reset(); }
  // A new virtual pointer, as a mouse plugged in.
  void PlugPointer() {
    pointer_ = std::make_unique<VirtualPointer>(runtime_ / socketName_, kWidth, kHeight);
  }

  // A sway command; whether it succeeded.
  bool Command(const std::string& command) const;
  // The layout tree as swaymsg gives it, JSON.
  std::string Tree() const {
    return RunOk({VESKARO_E2E_SWAYMSG, "-s", ipc_.string(), "-t", "get_tree"});
  }
  // wtype with these arguments, e.g. {"-k", "Escape"}.
  void Keys(const std::vector<std::string>& arguments) const;
  // The whole layout's device pixels, from grim, with the pointer moved to the
  // layout's far corner first: grim shows it.
  Image Capture();
  // The same of a part of the layout only, in device pixels.
  Image Capture(const Rect& area);
  // The same with the pointer where it is, shown on top.
  Image CaptureWithPointer() const;
  // A second output, HEADLESS-2, at integer `scale`, as large as the first
  // in logical pixels and right of it; the pointer then spans both.
  void AddOutput(int scale);
  // The device pixels of HEADLESS-`output` only, at its own scale, with the
  // pointer moved to that output's far corner first: grim without an output
  // draws everything at the largest scale, and the pointer on another output
  // would take the keyboard's focus there.
  Image CaptureOutput(int output);
  // Ends the compositor at once, as a crash would.
  void Kill();

 private:
  // Runs a tool to its end with the session's environment; its output.
  std::string Run(const std::vector<std::string>& argv, int& code) const;
  std::string RunOk(const std::vector<std::string>& argv) const;
  void WaitForSockets();
  // Until the seat has the faked devices.
  void WaitForDevices();

  TempDir folder_;
  std::filesystem::path runtime_;
  std::string socketName_;
  std::filesystem::path ipc_;
  std::unique_ptr<ChildProcess> sway_;
  std::unique_ptr<ChildProcess> keyboard_;
  std::unique_ptr<VirtualPointer> pointer_;
};

}  // namespace veskaro::e2e
