#pragma once

#include <memory>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/geometry.h"
#include "tests/support/temp_dir.h"

namespace veskaro::e2e {

// A pen display and a touchscreen that exist only for a compositor started
// with their environment: umockdev fakes their event devices in user space
// (this kernel has no uinput), and sway's libinput backend reads them as
// real ones. Both cover the whole layout of `width` × `height` logical
// pixels, which a compositor maps them to; every call sends one frame of
// the device's events at once, at a pixel's centre.
class FakeDevices {
 public:
  FakeDevices(int width, int height);
  ~FakeDevices();
  FakeDevices(const FakeDevices&) = delete;
  FakeDevices& operator=(const FakeDevices&) = delete;

  // What the compositor's process needs to read the devices.
  Environment CompositorEnvironment() const;
  // Once the compositor has them: libinput drops an unknown tablet's
  // proximity after 50 ms of hovering until one pen has come and gone.
  void Prime();

  void PenIn(Point at);
  void PenDown();
  void PenMove(Point at);
  void PenUp();
  void PenOut();
  void TouchDown(int slot, Point at);
  void TouchMove(int slot, Point at);
  void TouchUp(int slot);

 private:
  struct Testbed;
  static void Write(int fd, const std::vector<unsigned char>& bytes);

  TempDir folder_;
  std::unique_ptr<Testbed> testbed_;
  int pen_ = -1, touch_ = -1;  // where their events are written
  int tracking_ = 100;         // the last touch's tracking id
};

}  // namespace veskaro::e2e
