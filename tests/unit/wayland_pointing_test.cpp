// The seat's mouse, fingers and pens as the one pointer the window gets:
// events a compositor sends rarely or never on cue (a cancelled touch, a
// tool or tablet removed, a device lost mid-stroke, touch ids reused or
// never down, frames with nothing in them), and one stroke at a time.
#include "ui/wayland/wayland_pointing.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <functional>
#include <string>
#include <vector>

namespace veskaro::wayland {
namespace {

// Only the addresses are used as surface keys; the two objects are distinct, so their addresses
// differ even though both hold 0.
const int kMainSurface = 0, kBarSurface = 0;
const SurfaceKey kMain = &kMainSurface, kBar = &kBarSurface;

// Converts whole pixels to the 24.8 fixed-point `Fixed` form, e.g. 10 pixels is 2560.
Fixed Px(int pixels) { return pixels * 256; }

// What the window hears, in words.
class Heard final : public PointingSink {
 public:
  void Entered(SurfaceKey s) override { log.push_back("enter " + Name(s)); }
  // Divides by 256, so only whole pixels show in the log; every position in these tests is whole,
  // so no fraction is lost.
  void At(SurfaceKey s, Fixed x, Fixed y) override {
    log.push_back("at " + Name(s) + " " + std::to_string(x / 256) + "," +
                  std::to_string(y / 256));
  }
  void Left(SurfaceKey s) override { log.push_back("leave " + Name(s)); }
  // Logs a left-button press with its serial so the tests can check which event's serial reached
  // the window; other buttons go in with their number and no surface.
  void Button(SurfaceKey s, std::uint32_t button, bool pressed, std::uint32_t,
              std::uint32_t serial) override {
    if (button != BTN_LEFT) {
      log.push_back("button " + std::to_string(button) + (pressed ? " down" : " up"));
    } else if (pressed) {
      log.push_back("press " + Name(s) + " #" + std::to_string(serial));
    } else {
      log.push_back("release " + Name(s));
    }
  }
  void Cancelled(SurfaceKey s) override { log.push_back("cancel " + Name(s)); }
  void Wheel(SurfaceKey s) override { log.push_back("wheel " + Name(s)); }

  std::vector<std::string> log;

 private:
  // Any key other than `kMain` is logged as "bar", including a null one, so a case expecting
  // nothing on a null surface shows nothing was sent at all.
  static std::string Name(SurfaceKey s) { return s == kMain ? "main" : "bar"; }
};

// `input` drives a fresh `Pointing`, and `heard` is the whole log expected from it, in order.
struct Case {
  const char* name;
  std::function<void(Pointing&)> input;
  std::vector<std::string> heard;
};

// A pen `n` comes near the main surface at (x, y): one frame.
void PenNearAt(Pointing& p, std::uint64_t n, int x, int y) {
  p.PenNear(n, kMain);
  p.PenMoved(n, Px(x), Px(y));
  p.PenFrame(n, 0);
}
void PenMoveTo(Pointing& p, std::uint64_t n, int x, int y) {
  p.PenMoved(n, Px(x), Px(y));
  p.PenFrame(n, 0);
}
void PenDown(Pointing& p, std::uint64_t n, std::uint32_t serial) {
  p.PenDown(n, serial);
  p.PenFrame(n, 0);
}
void TouchDown(Pointing& p, std::int32_t id, int x, int y, std::uint32_t serial) {
  p.TouchDown(id, kMain, Px(x), Px(y), 0, serial);
  p.TouchFrame();
}
void TouchMove(Pointing& p, std::int32_t id, int x, int y) {
  p.TouchMoved(id, Px(x), Px(y));
  p.TouchFrame();
}
void TouchUp(Pointing& p, std::int32_t id) {
  p.TouchUp(id, 0);
  p.TouchFrame();
}

// A new sink and a new `Pointing` for each case, so no stroke, finger or pen carries over from the
// case before.
void Expect(const Case& c) {
  SCOPED_TRACE(c.name);
  Heard heard;
  Pointing pointing(heard);
  c.input(pointing);
  EXPECT_EQ(heard.log, c.heard);
}

TEST(PointingTest, AFingerPressesWhereItLandsAndOnlyTheFirstCounts) {
  const Case cases[] = {
      {"a stroke",
       [](Pointing& p) {
         // Entering comes before the position, and the press comes after it, so the window already
         // knows where the press lands.
         TouchDown(p, 0, 10, 20, 5);
         TouchMove(p, 0, 30, 40);
         TouchUp(p, 0);
       },
       {"enter main", "at main 10,20", "press main #5", "at main 30,40", "release main",
        "leave main"}},
      {"nothing before the frame",
       [](Pointing& p) {
         // With no `TouchFrame`, the down and move stay pending and the log stays empty.
         p.TouchDown(0, kMain, Px(10), Px(20), 0, 5);
         p.TouchMoved(0, Px(30), Px(40));
       },
       {}},
      {"a frame: down, moves and up at once, in order",
       [](Pointing& p) {
         // Everything queued within one frame comes out in the order it arrived, including the
         // enter, press, release and leave that touch implies.
         p.TouchDown(0, kMain, Px(10), Px(20), 0, 5);
         p.TouchMoved(0, Px(30), Px(40));
         p.TouchMoved(0, Px(50), Px(60));
         p.TouchUp(0, 0);
         p.TouchFrame();
       },
       {"enter main", "at main 10,20", "press main #5", "at main 30,40", "at main 50,60",
        "release main", "leave main"}},
      {"a second finger, its moves and its lift",
       [](Pointing& p) {
         TouchDown(p, 0, 10, 20, 5);
         // Only the first finger down drives the pointer; finger 1's down, moves and lift are all
         // unheard. Its later move at 333 comes after its lift, so it matches no finger at all.
         TouchDown(p, 1, 100, 100, 6);
         TouchMove(p, 1, 110, 110);
         TouchUp(p, 1);
         TouchMove(p, 0, 30, 40);
         TouchUp(p, 0);
         TouchMove(p, 1, 120, 120);
       },
       {"enter main", "at main 10,20", "press main #5", "at main 30,40", "release main",
        "leave main"}},
      {"ids never down",
       [](Pointing& p) {
         // Moves and lifts for an id that never went down are ignored, both before any finger and
         // while finger 0 is down.
         TouchMove(p, 7, 30, 40);
         TouchUp(p, 7);
         TouchDown(p, 0, 10, 20, 5);
         TouchMove(p, 7, 30, 40);
         TouchUp(p, 7);
         TouchUp(p, 0);
       },
       {"enter main", "at main 10,20", "press main #5", "release main", "leave main"}},
      {"an id used again after its lift is a new finger",
       [](Pointing& p) {
         // Once lifted, id 0 is free again: its next down is a fresh enter and press carrying the
         // new serial 8.
         TouchDown(p, 0, 10, 20, 5);
         TouchUp(p, 0);
         TouchDown(p, 0, 50, 60, 8);
         TouchUp(p, 0);
       },
       {"enter main", "at main 10,20", "press main #5", "release main", "leave main",
        "enter main", "at main 50,60", "press main #8", "release main", "leave main"}},
      {"on the window's own bar",
       [](Pointing& p) {
         // A touch on the window's bar is reported on the bar surface, and later moves keep that
         // surface even though `TouchMove` sends no surface.
         p.TouchDown(0, kBar, Px(40), Px(10), 0, 9);
         p.TouchFrame();
         TouchMove(p, 0, 60, 12);
         TouchUp(p, 0);
       },
       {"enter bar", "at bar 40,10", "press bar #9", "at bar 60,12", "release bar",
        "leave bar"}},
      {"on no surface of the program's",
       [](Pointing& p) {
         // A touch on no surface of the program's is never reported, and neither is its lift.
         p.TouchDown(0, nullptr, Px(40), Px(10), 0, 9);
         p.TouchFrame();
         TouchUp(p, 0);
       },
       {}},
      {"frames with nothing in them",
       [](Pointing& p) {
         // Frames with no pending events report nothing, before, during and after a stroke.
         p.TouchFrame();
         TouchDown(p, 0, 10, 20, 5);
         p.TouchFrame();
         p.TouchFrame();
         TouchUp(p, 0);
         p.TouchFrame();
       },
       {"enter main", "at main 10,20", "press main #5", "release main", "leave main"}},
  };
  for (const Case& c : cases) Expect(c);
}

// A touch cancelled, or the touch device gone with the seat's capability:
// the stroke ends where the finger was last, and what its frame had not
// yet told is dropped.
TEST(PointingTest, ACancelledTouchEndsItsPressWhereTheFingerWasLast) {
  const Case cases[] = {
      {"mid-stroke",
       [](Pointing& p) {
         TouchDown(p, 0, 10, 20, 5);
         TouchMove(p, 0, 30, 40);
         // This move sits in a frame that is not yet sent when the cancel comes, so it is dropped.
         // The cancel is reported where the finger last was (30,40), and later events for id 0 are
         // ignored.
         p.TouchMoved(0, Px(90), Px(90));
         p.TouchCancelled();
         p.TouchFrame();
         TouchMove(p, 0, 50, 50);
         TouchUp(p, 0);
       },
       {"enter main", "at main 10,20", "press main #5", "at main 30,40", "cancel main",
        "leave main"}},
      {"before its first frame",
       [](Pointing& p) {
         // A touch cancelled before its first frame was never reported, so the cancel says nothing
         // either.
         p.TouchDown(0, kMain, Px(10), Px(20), 0, 5);
         p.TouchCancelled();
         p.TouchFrame();
       },
       {}},
      {"then a new touch with the same id",
       [](Pointing& p) {
         TouchDown(p, 0, 10, 20, 5);
         p.TouchCancelled();
         // After a cancel, the same id going down again starts a new stroke with its own serial.
         TouchDown(p, 0, 70, 80, 6);
         TouchUp(p, 0);
       },
       {"enter main", "at main 10,20", "press main #5", "cancel main", "leave main",
        "enter main", "at main 70,80", "press main #6", "release main", "leave main"}},
      {"with nothing down",
       [](Pointing& p) {
         // A cancel with no finger down is silent, even when it comes twice.
         p.TouchCancelled();
         p.TouchCancelled();
       },
       {}},
  };
  for (const Case& c : cases) Expect(c);
}

TEST(PointingTest, APenDrawsWithItsTipAndEndsWhenItCannotLiftIt) {
  const Case cases[] = {
      {"a stroke, in and out of reach",
       [](Pointing& p) {
         PenNearAt(p, 3, 10, 20);
         PenDown(p, 3, 7);
         PenMoveTo(p, 3, 30, 40);
         // Lifting the tip releases the press but keeps the pen hovering, so its move to 35,45 is
         // still heard before it leaves.
         p.PenUp(3);
         p.PenFrame(3, 0);
         PenMoveTo(p, 3, 35, 45);
         p.PenAway(3);
         p.PenFrame(3, 0);
       },
       {"enter main", "at main 10,20", "press main #7", "at main 30,40", "release main",
        "at main 35,45", "leave main"}},
      {"a frame holding a whole stroke, taken in order",
       [](Pointing& p) {
         // A whole stroke in one pen frame is played back in order, as it is for touch.
         p.PenNear(3, kMain);
         p.PenMoved(3, Px(10), Px(20));
         p.PenDown(3, 7);
         p.PenMoved(3, Px(30), Px(40));
         p.PenMoved(3, Px(50), Px(60));
         p.PenUp(3);
         p.PenAway(3);
         p.PenFrame(3, 0);
       },
       {"enter main", "at main 10,20", "press main #7", "at main 30,40", "at main 50,60",
        "release main", "leave main"}},
      {"nothing before the frame",
       [](Pointing& p) {
         p.PenNear(3, kMain);
         p.PenMoved(3, Px(10), Px(20));
         p.PenDown(3, 7);
       },
       {}},
      {"out of reach without going down",
       [](Pointing& p) {
         // Leaving reach with the tip up only leaves. A later move by a pen that is no longer near
         // is ignored.
         PenNearAt(p, 3, 10, 20);
         p.PenAway(3);
         p.PenFrame(3, 0);
         PenMoveTo(p, 3, 40, 40);
       },
       {"enter main", "at main 10,20", "leave main"}},
      {"out of reach while down",
       [](Pointing& p) {
         // Leaving reach with the tip down cancels the press before leaving. Coming near again
         // enters with no press, because the tip is not down.
         PenNearAt(p, 3, 10, 20);
         PenDown(p, 3, 7);
         PenMoveTo(p, 3, 30, 40);
         p.PenAway(3);
         p.PenFrame(3, 0);
         PenNearAt(p, 3, 100, 100);
       },
       {"enter main", "at main 10,20", "press main #7", "at main 30,40", "cancel main",
        "leave main", "enter main", "at main 100,100"}},
      {"removed while down, with a frame half told",
       [](Pointing& p) {
         // Removing a pen drops its half-sent frame (the 90,90 move), cancels and leaves at once,
         // and the frame sent after that has nothing left to do.
         PenNearAt(p, 3, 10, 20);
         PenDown(p, 3, 7);
         p.PenMoved(3, Px(90), Px(90));
         p.PenGone(3);
         p.PenFrame(3, 0);
       },
       {"enter main", "at main 10,20", "press main #7", "cancel main", "leave main"}},
      {"removed while hovering, and one never seen",
       [](Pointing& p) {
         // Removing a hovering pen just leaves, and removing pen 4, which was never seen, says
         // nothing.
         PenNearAt(p, 3, 10, 20);
         p.PenGone(3);
         p.PenGone(4);
       },
       {"enter main", "at main 10,20", "leave main"}},
      {"frames with nothing in them, and a tip that was never near",
       [](Pointing& p) {
         // A pen that was never near reports nothing, not even its tip going down or its moves.
         p.PenFrame(3, 0);
         PenDown(p, 3, 7);
         PenMoveTo(p, 3, 30, 40);
         p.PenFrame(3, 0);
       },
       {}},
      {"two pens: the second's tip during the first's stroke",
       [](Pointing& p) {
         // Pen 4's approach and tip-down during pen 3's stroke are unheard. Once pen 3 releases
         // and leaves, pen 4's next frame enters at 220,220 with no press, because its tip-down
         // came during the other stroke.
         PenNearAt(p, 3, 10, 20);
         PenDown(p, 3, 7);
         PenNearAt(p, 4, 200, 200);
         PenDown(p, 4, 8);
         PenMoveTo(p, 4, 210, 210);
         PenMoveTo(p, 3, 30, 40);
         p.PenUp(3);
         p.PenFrame(3, 0);
         PenMoveTo(p, 4, 220, 220);
       },
       {"enter main", "at main 10,20", "press main #7", "at main 30,40", "release main",
        "leave main", "enter main", "at main 220,220"}},
  };
  for (const Case& c : cases) Expect(c);
}

// A pointer that lets go of the window, or goes, while its button is held
// cannot deliver the release: the press ends where it was last.
TEST(PointingTest, AMousePressEndsWhenItsPointerLeavesOrGoes) {
  const Case cases[] = {
      {"a click",
       [](Pointing& p) {
         // A mouse click is reported as it comes, with no frames needed, and it carries the press
         // serial.
         p.MouseEntered(1, kMain, Px(10), Px(20));
         p.MouseButton(1, BTN_LEFT, true, 0, 5);
         p.MouseButton(1, BTN_LEFT, false, 0, 6);
         p.MouseLeft(1);
       },
       {"enter main", "at main 10,20", "press main #5", "release main", "leave main"}},
      {"the same position twice is two moves",
       [](Pointing& p) {
         // Moves are not de-duplicated: the same position sent again is reported again.
         p.MouseEntered(1, kMain, Px(10), Px(20));
         p.MouseMoved(1, Px(10), Px(20));
       },
       {"enter main", "at main 10,20", "at main 10,20"}},
      {"left while held, then back with no release",
       [](Pointing& p) {
         // Leaving with the button held cancels the press at 30,40. After re-entering, the release
         // at 551 has no press to end, so it is not reported.
         p.MouseEntered(1, kMain, Px(10), Px(20));
         p.MouseButton(1, BTN_LEFT, true, 0, 5);
         p.MouseMoved(1, Px(30), Px(40));
         p.MouseLeft(1);
         p.MouseEntered(1, kMain, Px(50), Px(60));
         p.MouseMoved(1, Px(70), Px(80));
         p.MouseButton(1, BTN_LEFT, false, 0, 6);
       },
       {"enter main", "at main 10,20", "press main #5", "at main 30,40", "cancel main",
        "leave main", "enter main", "at main 50,60", "at main 70,80"}},
      {"gone while held, then a new pointer",
       [](Pointing& p) {
         // Pointer 1 leaves while held, so its press is cancelled; pointer 2 then drives the
         // window. Later events from pointer 1 are ignored.
         p.MouseEntered(1, kMain, Px(10), Px(20));
         p.MouseButton(1, BTN_LEFT, true, 0, 5);
         p.MouseLeft(1);
         p.MouseEntered(2, kMain, Px(50), Px(60));
         p.MouseMoved(2, Px(70), Px(80));
         p.MouseMoved(1, Px(90), Px(90));
         p.MouseButton(1, BTN_LEFT, false, 0, 6);
       },
       {"enter main", "at main 10,20", "press main #5", "cancel main", "leave main",
        "enter main", "at main 50,60", "at main 70,80"}},
      {"other buttons and the wheel go as they come",
       [](Pointing& p) {
         // Buttons other than the left one, and the wheel, pass straight through with no stroke
         // around them.
         p.MouseEntered(1, kMain, Px(10), Px(20));
         p.MouseButton(1, BTN_RIGHT, true, 0, 5);
         p.MouseWheel(1);
       },
       {"enter main", "at main 10,20", "button " + std::to_string(BTN_RIGHT) + " down",
        "wheel main"}},
  };
  for (const Case& c : cases) Expect(c);
}

TEST(PointingTest, OneStrokeAtATimeWhateverDrawsIt) {
  const Case cases[] = {
      {"a mouse press during a pen stroke",
       [](Pointing& p) {
         // One pointer is shared by every device: when the pen comes near, the mouse's hover is
         // left before the pen enters. Every mouse event during the pen's stroke is unheard,
         // including its left press and release, a right button and the wheel.
         p.MouseEntered(1, kMain, Px(300), Px(300));
         PenNearAt(p, 3, 10, 20);
         PenDown(p, 3, 7);
         p.MouseMoved(1, Px(310), Px(310));
         p.MouseButton(1, BTN_LEFT, true, 0, 8);
         p.MouseMoved(1, Px(320), Px(320));
         p.MouseButton(1, BTN_RIGHT, true, 0, 9);
         p.MouseWheel(1);
         p.MouseButton(1, BTN_LEFT, false, 0, 10);
         PenMoveTo(p, 3, 30, 40);
         p.PenUp(3);
         p.PenFrame(3, 0);
         // After the pen has released and left, the mouse's next move enters afresh.
         p.MouseMoved(1, Px(330), Px(330));
       },
       {"enter main", "at main 300,300", "leave main", "enter main", "at main 10,20",
        "press main #7", "at main 30,40", "release main", "leave main", "enter main",
        "at main 330,330"}},
      {"a pen's tip during a mouse stroke",
       [](Pointing& p) {
         // A pen during a mouse stroke is unheard from start to end, with no enter and no leave.
         // The mouse keeps the pointer and its release ends its own press.
         p.MouseEntered(1, kMain, Px(10), Px(20));
         p.MouseButton(1, BTN_LEFT, true, 0, 5);
         PenNearAt(p, 3, 200, 200);
         PenDown(p, 3, 7);
         PenMoveTo(p, 3, 210, 210);
         p.PenUp(3);
         p.PenFrame(3, 0);
         p.MouseMoved(1, Px(30), Px(40));
         p.MouseButton(1, BTN_LEFT, false, 0, 6);
       },
       {"enter main", "at main 10,20", "press main #5", "at main 30,40", "release main"}},
      {"a finger during a pen stroke stays the first finger, unheard",
       [](Pointing& p) {
         // Finger 0 goes down during the pen's stroke and, though unheard, stays the first finger
         // until its lift, so finger 1's down at 620 is also ignored. Only the down that comes
         // after finger 0 lifts (finger 1 again, serial 10) is reported.
         PenNearAt(p, 3, 10, 20);
         PenDown(p, 3, 7);
         TouchDown(p, 0, 200, 200, 8);
         p.PenUp(3);
         p.PenFrame(3, 0);
         TouchDown(p, 1, 250, 250, 9);
         TouchMove(p, 0, 210, 210);
         TouchUp(p, 0);
         TouchDown(p, 1, 260, 260, 10);
       },
       {"enter main", "at main 10,20", "press main #7", "release main", "leave main",
        "enter main", "at main 260,260", "press main #10"}},
      {"the mouse lost during a finger's stroke ends nothing of it",
       [](Pointing& p) {
         // The touch takes the pointer from the hovering mouse, and losing the mouse then leaves
         // the finger's stroke untouched.
         p.MouseEntered(1, kMain, Px(300), Px(300));
         TouchDown(p, 0, 10, 20, 5);
         p.MouseLeft(1);
         TouchMove(p, 0, 30, 40);
         TouchUp(p, 0);
       },
       {"enter main", "at main 300,300", "leave main", "enter main", "at main 10,20",
        "press main #5", "at main 30,40", "release main", "leave main"}},
  };
  for (const Case& c : cases) Expect(c);
}

}  // namespace
}  // namespace veskaro::wayland
