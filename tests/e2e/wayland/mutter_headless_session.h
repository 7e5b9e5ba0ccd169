#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/wayland/mutter_remote_desktop.h"
#include "tests/e2e/wayland/pipewire_capture.h"
#include "tests/support/child_process.h"
#include "tests/support/image.h"
#include "tests/support/temp_dir.h"

namespace veskaro::e2e {

// GNOME's compositor (mutter) headless with one virtual monitor, on a D-Bus
// session and a PipeWire daemon of its own, for input that only a real seat
// or a remote desktop gives it: a finger. Input comes through its
// remote-desktop session, and what it shows is read from that session's
// screen cast of the monitor.
class MutterHeadlessSession {
 public:
  // The monitor's size, logical pixels at scale 1.
  static constexpr int kWidth = 1024, kHeight = 768;

  // Returns once the seat has its touchscreen, pointer and keyboard:
  // mutter makes each on its first event, which it does not pass on, so a
  // tap, a move and a key on the bare desktop come first.
  MutterHeadlessSession();
  ~MutterHeadlessSession();
  MutterHeadlessSession(const MutterHeadlessSession&) = delete;
  MutterHeadlessSession& operator=(const MutterHeadlessSession&) = delete;

  // What a client needs to find this compositor.
  Environment ClientEnvironment() const;
  MutterRemoteDesktop& input() { return *remote_; }
  // The monitor's pixels, without the pointer, in a frame that came after
  // a move of the pointer in the far corner: polled, it soon shows what
  // every input before it did.
  Image Capture();

 private:
  void StartBus();
  void StartPipewire();
  void StartMutter();
  void WakeDevices();
  std::string Log(const char* name) const;

  TempDir folder_;
  std::filesystem::path runtime_;
  std::string bus_;
  std::unique_ptr<ChildProcess> busDaemon_;
  std::unique_ptr<ChildProcess> pipewire_;
  std::unique_ptr<ChildProcess> mutter_;
  std::unique_ptr<MutterRemoteDesktop> remote_;
  std::unique_ptr<PipewireCapture> capture_;
  int nudges_ = 0;
};

}  // namespace veskaro::e2e
