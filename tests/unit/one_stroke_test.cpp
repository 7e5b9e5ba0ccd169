// One stroke at a time: the first device down owns it until it lets go.
#include "ui/one_stroke.h"

#include <gtest/gtest.h>

#include <vector>

namespace veskaro {
namespace {

// kMouse and kNewMouse share the kind Mouse but differ in their number, and the last case shows
// the rule tells them apart: a release by one does not end a press by the other.
constexpr PressDevice kMouse{PressDevice::Kind::Mouse, 1};
constexpr PressDevice kNewMouse{PressDevice::Kind::Mouse, 4};
constexpr PressDevice kFinger{PressDevice::Kind::Finger, 1};
constexpr PressDevice kPen{PressDevice::Kind::Pen, 2};

// Each act calls one of OneStroke's four methods, all of which answer whether the rule heard that
// device.
enum class Act { Press, Moves, Release, Lost };

struct Step {
  PressDevice device;
  Act act;
  bool heard;  // what the rule answers
};

struct Case {
  const char* name;
  std::vector<Step> steps;
};

// Each case starts from a fresh OneStroke, so an answer depends only on the earlier steps of the
// same case. In the second case, the pen's press takes the stroke, and the mouse is refused until
// the pen is released. Then the mouse's press is heard.
TEST(OneStrokeTest, TheFirstDeviceDownOwnsTheStrokeUntilItLetsGo) {
  const Case cases[] = {
      {"nothing down: every device is heard moving",
       {{kMouse, Act::Moves, true},
        {kPen, Act::Moves, true},
        {kFinger, Act::Moves, true}}},
      {"a mouse press during a pen stroke",
       {{kPen, Act::Press, true},
        {kMouse, Act::Press, false},
        {kMouse, Act::Moves, false},
        {kMouse, Act::Release, false},
        {kPen, Act::Moves, true},
        {kPen, Act::Release, true},
        {kMouse, Act::Press, true}}},
      {"a pen down during a mouse stroke",
       {{kMouse, Act::Press, true},
        {kPen, Act::Press, false},
        {kPen, Act::Moves, false},
        {kPen, Act::Release, false},
        {kMouse, Act::Release, true},
        {kPen, Act::Press, true}}},
      {"a finger during a pen stroke, and the pen lost",
       {{kPen, Act::Press, true},
        {kFinger, Act::Press, false},
        {kFinger, Act::Lost, false},
        {kPen, Act::Lost, true},
        {kPen, Act::Release, false},
        {kFinger, Act::Press, true}}},
      {"a release with nothing down",
       {{kMouse, Act::Release, false}, {kMouse, Act::Lost, false}}},
      {"the owner pressing again keeps the stroke",
       {{kMouse, Act::Press, true},
        {kMouse, Act::Press, true},
        {kMouse, Act::Release, true}}},
      {"a new pointer object does not let go of the old one's press",
       {{kMouse, Act::Press, true},
        {kNewMouse, Act::Moves, false},
        {kNewMouse, Act::Release, false},
        {kMouse, Act::Lost, true},
        {kNewMouse, Act::Moves, true}}},
  };
  for (const Case& c : cases) {
    // The case name and the step index together say which step failed.
    SCOPED_TRACE(c.name);
    OneStroke stroke;
    int i = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE(i++);
      // Every act is handled by the switch, so heard is always overwritten before it is checked.
      bool heard = false;
      switch (s.act) {
        case Act::Press:
          heard = stroke.Press(s.device);
          break;
        case Act::Moves:
          heard = stroke.Moves(s.device);
          break;
        case Act::Release:
          heard = stroke.Release(s.device);
          break;
        case Act::Lost:
          heard = stroke.Lost(s.device);
          break;
      }
      EXPECT_EQ(heard, s.heard);
    }
  }
}

TEST(OneStrokeTest, NoDeviceIsDownOnceTheOwnerLetsGo) {
  // Both ways of letting go, release and loss, must clear the owner. Their answers are checked in
  // the test above, so only the state is checked here.
  for (const bool lost : {false, true}) {
    OneStroke stroke;
    // If the press were refused, nothing would be down and the checks below would mean nothing.
    ASSERT_TRUE(stroke.Press(kPen));
    EXPECT_EQ(stroke.down(), kPen);
    if (lost) {
      stroke.Lost(kPen);
    } else {
      stroke.Release(kPen);
    }
    EXPECT_EQ(stroke.down(), std::nullopt) << (lost ? "lost" : "released");
  }
}

}  // namespace
}  // namespace veskaro
