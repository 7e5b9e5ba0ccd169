// A pen and a finger on the Wayland program under sway, whose libinput
// backend reads a pen display and a touchscreen faked in user space: the
// ink lies under the tip, a tap presses a button, and a stroke ends with
// the device that made it.
#include <gtest/gtest.h>

#include "tests/e2e/wayland/wayland_fixture.h"
#include "tests/support/ink.h"
#include "tests/support/pen.h"

namespace veskaro::e2e {
namespace {

// On the window's background, left of "clear".
constexpr Point kBeside{4, 400};

// Canvas pixels, layout pixels.
Point OnCanvas(Point p) { return {kCanvas.x + p.x, kCanvas.y + p.y}; }

// From `start` to the right in steps of 2 to 16 pixels, up and down.
Path Zigzag(Point start, int pieces) {
  static constexpr int kSteps[] = {2, 5, 9, 16, 3, 12, 7, 14};
  Path path{start};
  for (int i = 0; i < pieces; ++i) {
    const int step = kSteps[i % std::size(kSteps)];
    path.push_back({path.back().x + step, path.back().y + (i % 2 == 0 ? step : -step)});
  }
  return path;
}

class WaylandDeviceTest : public WaylandProgramTest {
 protected:
  WaylandDeviceTest() : WaylandProgramTest(true) {}

  FakeDevices& devices() { return *devices_; }
  // Until the canvas's pixel is black, or says it never was.
  void AwaitInk(Point canvas) {
    ASSERT_TRUE(WaitUntil([&] { return CanvasAt(canvas.x, canvas.y) == kBlack; }))
        << "no ink at " << canvas.x << "," << canvas.y;
  }
  // Quirk: the pen moves sway's one pointer; coming from beyond the window
  // it focuses the window again, and a tip that comes before the window
  // has answered that finds no surface under it in sway 1.7, which then
  // clicks for it and moves the pointer by the pen's accelerated steps for
  // the rest of the stroke. The mouse waits over the window instead.
  void PenStroke(const Path& path) {
    sway_.pointer().MoveTo(kBeside.x, kBeside.y);
    devices().PenIn(OnCanvas(path.front()));
    devices().PenDown();
    for (std::size_t i = 1; i < path.size(); ++i) devices().PenMove(OnCanvas(path[i]));
    devices().PenUp();
    devices().PenOut();
    AwaitInk(path.back());
  }
  void FingerStroke(const Path& path) {
    devices().TouchDown(0, OnCanvas(path.front()));
    for (std::size_t i = 1; i < path.size(); ++i)
      devices().TouchMove(0, OnCanvas(path[i]));
    devices().TouchUp(0);
    AwaitInk(path.back());
  }
  void FingerTap(Point layout) {
    devices().TouchDown(0, layout);
    devices().TouchUp(0);
  }
  void PenTap(Point layout) {
    sway_.pointer().MoveTo(kBeside.x, kBeside.y);
    devices().PenIn(layout);
    devices().PenDown();
    devices().PenUp();
    devices().PenOut();
  }
  void ExpectInkOf(const std::vector<Path>& paths) {
    const Image canvas = CanvasOf(sway_.Capture());
    for (const Path& path : paths) {
      EXPECT_EQ(Describe(MissingInk(canvas, path)), "none") << "along " << path.front();
    }
    EXPECT_EQ(Describe(StrayInk(canvas, paths, Pen::kDrawingArea)), "none");
  }
};

// Quirk: sway moves the pointer of a client that does not bind the
// tablet's protocol by the pen's accelerated steps, so that the ink runs
// ahead of the tip.
TEST_F(WaylandDeviceTest, PenInksUnderItsTipAndATapOnPlayReplaysIt) {
  Start();
  const Path path = Zigzag({40, 100}, 24);
  PenStroke(path);
  ExpectInkOf({path});
  const Image drawing = CanvasOf(sway_.Capture());
  PenTap(kPlay);
  ExpectReplayOf(drawing);
  Close();
}

// Out of reach while down: the stroke ends there, and the pen hovering
// back over the canvas draws nothing to where it comes.
TEST_F(WaylandDeviceTest, PenLeavingWhileDownEndsItsStroke) {
  Start();
  // In many pieces: a replay long enough to be seen.
  const Path first = Line({60, 100}, {200, 100}, 14);
  const Path hover{{200, 160}, {300, 160}};
  sway_.pointer().MoveTo(kBeside.x, kBeside.y);  // as for every pen stroke
  devices().PenIn(OnCanvas(first.front()));
  devices().PenDown();
  for (std::size_t i = 1; i < first.size(); ++i) devices().PenMove(OnCanvas(first[i]));
  devices().PenOut();
  devices().PenIn(OnCanvas(hover[0]));
  devices().PenMove(OnCanvas(hover[1]));
  devices().PenOut();
  // After the hover, from the same device: once it shows, the hover is
  // handled.
  const Path last = Line({60, 220}, {300, 220}, 24);
  PenStroke(last);
  ExpectInkOf({first, last});
  const Image drawing = CanvasOf(sway_.Capture());
  PenTap(kPlay);
  ExpectReplayOf(drawing);
  Close();
}

// A second finger while the first is down is not heard, neither where it
// lands nor where it goes.
TEST_F(WaylandDeviceTest, FirstFingerDrawsAndASecondDoesNothing) {
  Start();
  const Path path = Zigzag({40, 60}, 16);
  devices().TouchDown(0, OnCanvas(path.front()));
  for (std::size_t i = 1; i < path.size() / 2; ++i)
    devices().TouchMove(0, OnCanvas(path[i]));
  devices().TouchDown(1, OnCanvas({100, 250}));
  devices().TouchMove(1, OnCanvas({300, 250}));
  devices().TouchUp(1);
  for (std::size_t i = path.size() / 2; i < path.size(); ++i) {
    devices().TouchMove(0, OnCanvas(path[i]));
  }
  devices().TouchUp(0);
  AwaitInk(path.back());
  ExpectInkOf({path});
  Close();
}

// A tap is a click; a finger that slides off the button and lifts beside
// it is none, and the canvas it slides over sees nothing of it.
TEST_F(WaylandDeviceTest, FingerTapPressesAButtonAndASlideOffDoesNot) {
  Start();
  const Path first = Line({60, 100}, {300, 100}, 24);
  FingerStroke(first);
  devices().TouchDown(0, kClear);
  devices().TouchMove(0, OnCanvas({150, 200}));
  devices().TouchMove(0, OnCanvas({250, 200}));
  devices().TouchUp(0);
  // After the slide, from the same device: had "clear" been clicked, the
  // first stroke would be gone once this one shows.
  const Path second = Line({60, 250}, {300, 250}, 24);
  FingerStroke(second);
  ExpectInkOf({first, second});
  const Image drawing = CanvasOf(sway_.Capture());
  FingerTap(kPlay);
  ExpectReplayOf(drawing);
  FingerTap(kClear);
  EXPECT_TRUE(WaitUntil([&] { return CanvasOf(sway_.Capture()).All(kWhite); }))
      << "a tap on clear did not clear";
  Close();
}

}  // namespace
}  // namespace veskaro::e2e
