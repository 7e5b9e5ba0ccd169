#include "tests/e2e/harness/outcome.h"

#include <gtest/gtest.h>

#include "tests/support/replay_watch.h"
#include "tests/support/wait.h"

namespace veskaro::e2e {

namespace {

void ExpectCleared(Session& s, Pen& pen) {
  ASSERT_TRUE(WaitUntil([&] { return s.CaptureCanvas().All(kWhite); }))
      << "the canvas was not cleared";
  pen.Fence();
  EXPECT_TRUE(s.CaptureCanvas().All(kWhite, Pen::kDrawingArea))
      << "the canvas was drawn again: a replay, not a clear";
}

void ExpectReplayed(Session& s, const Image& drawing) {
  const ReplaySeen seen = WatchReplay([&] { return s.CaptureCanvas(); }, drawing);
  EXPECT_EQ(seen.Fault(), "") << "(a clear, not a replay, if wiped but not back)";
}

void ExpectUntouched(Session& s, Pen& pen, const Image& drawing) {
  EXPECT_TRUE(pen.FenceWhile([&] {
    return s.CaptureCanvas().Differences(drawing, Pen::kDrawingArea) == 0;
  })) << "the drawing changed: a button was clicked or something drawn";
}

}  // namespace

void ExpectClicked(Session& session, Pen& pen, const Image& drawing, Clicked button) {
  switch (button) {
    case Clicked::Nothing:
      return ExpectUntouched(session, pen, drawing);
    case Clicked::Clear:
      return ExpectCleared(session, pen);
    case Clicked::Play:
      return ExpectReplayed(session, drawing);
  }
}

}  // namespace veskaro::e2e
