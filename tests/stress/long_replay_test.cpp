// Soak: a replay of 2,000 pieces, half a minute at one piece every 15 ms,
// ends on exactly the picture it started from.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/e2e/harness/program_test.h"
#include "tests/support/layout.h"
#include "tests/support/pen.h"
#include "tests/support/replay_watch.h"

namespace veskaro::e2e::stress {
namespace {

using namespace std::chrono_literals;

using LongReplayTest = ProgramTest;

TEST_F(LongReplayTest, ReplayOf2000PiecesEndsOnExactlyThePictureItStartedFrom) {
  Session& s = Start();
  // 1,999 moves and the release: 2,000 recorded pieces.
  pen().Stroke(Zigzag(2000));
  const Image drawn = s.CaptureCanvas();
  s.ClickAt(layout::Centre(layout::kPlay));
  ASSERT_EQ(WatchReplay([&] { return s.CaptureCanvas(); }, drawn, 120s).Fault(), "");
  // The fence is taken only once the replay has ended; the picture is still
  // the one drawn.
  pen().Fence();
  EXPECT_EQ(s.CaptureCanvas().Differences(drawn, Pen::kDrawingArea), 0);
}

}  // namespace
}  // namespace veskaro::e2e::stress
