// The right and middle buttons and the wheel on the canvas change nothing:
// not the picture, not a stroke in progress, not the recording.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness/named_case.h"
#include "tests/e2e/harness/outcome.h"
#include "tests/e2e/harness/program_test.h"
#include "tests/support/ink.h"
#include "tests/support/layout.h"

namespace veskaro::e2e {
namespace {

struct ButtonCase : NamedCase {
  unsigned button;  // X button: 2 middle, 3 right, 4 to 7 the wheel
};

class OtherButtonTest : public ProgramTestWithParam<ButtonCase> {
 protected:
  void Click(Point canvas) {
    pen().MoveTo(canvas);
    session().input().Press(GetParam().button);
    session().input().Release(GetParam().button);
  }
};

TEST_P(OtherButtonTest, OnTheIdleCanvasDrawsAndRecordsNothing) {
  Session& s = Start();
  const Path drawn = Line({40, 60}, {400, 60}, 20);
  pen().Stroke(drawn);
  const Image drawing = s.CaptureCanvas();
  for (const Point& p : Line({40, 150}, {400, 250}, 60)) Click(p);
  ExpectClicked(s, pen(), drawing, Clicked::Nothing);
  // The recording is what it was: a replay ends on the same picture.
  const Image withFence = s.CaptureCanvas();
  s.ClickAt(layout::Centre(layout::kPlay));
  ExpectClicked(s, pen(), withFence, Clicked::Play);
}

TEST_P(OtherButtonTest, DuringAStrokeNeitherEndsNorDrawsIt) {
  Session& s = Start();
  const Path stroke{{40, 100}, {200, 100}, {200, 200}, {400, 200}};
  pen().PressAt(stroke[0]);
  pen().DrawTo(stroke[1]);
  Click(stroke[1]);  // where the pointer is: no move
  pen().DrawTo(stroke[2]);
  Click(stroke[2]);
  pen().DrawTo(stroke[3]);
  pen().Release();
  pen().Fence();
  const Image canvas = s.CaptureCanvas();
  EXPECT_EQ(Describe(MissingInk(canvas, stroke)), "none") << "the stroke was cut";
  EXPECT_EQ(Describe(StrayInk(canvas, {stroke}, Pen::kDrawingArea)), "none");
}

INSTANTIATE_TEST_SUITE_P(
    Canvas, OtherButtonTest,
    ::testing::Values(ButtonCase{"Right", Button3}, ButtonCase{"Middle", Button2},
                      ButtonCase{"WheelUp", Button4}, ButtonCase{"WheelDown", Button5},
                      ButtonCase{"WheelLeft", 6}, ButtonCase{"WheelRight", 7}),
    CaseName());

}  // namespace
}  // namespace veskaro::e2e
