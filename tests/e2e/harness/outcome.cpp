/*
 * Decides from canvas captures which of three outcomes a click produced: nothing, a clear or a
 * replay. The canvas is passed as a capture function, so the Session overload only wraps
 * CaptureCanvas. The three private helpers each check one outcome, and the switch picks one.
 */
#include "tests/e2e/harness/outcome.h"

#include <gtest/gtest.h>

#include "tests/support/replay_watch.h"
#include "tests/support/wait.h"

namespace veskaro::e2e {

namespace {

using Canvas = std::function<Image()>;

void ExpectCleared(const Canvas& canvas, Pen& pen) {
  ASSERT_TRUE(WaitUntil([&] { return canvas().All(kWhite); }))
      << "the canvas was not cleared";
  // A replay also turns the canvas white for a moment. Checking again after the fence tells a
  // lasting clear apart from the wipe at the start of a replay.
  pen.Fence();
  EXPECT_TRUE(canvas().All(kWhite, Pen::kDrawingArea))
      << "the canvas was drawn again: a replay, not a clear";
}

void ExpectReplayed(const Canvas& canvas, const Image& drawing) {
  const ReplaySeen seen = WatchReplay(canvas, drawing);
  // WatchReplay reports an empty fault text when it saw the wipe and then the same picture return.
  EXPECT_EQ(seen.Fault(), "") << "(a clear, not a replay, if wiped but not back)";
}

void ExpectUntouched(const Canvas& canvas, Pen& pen, const Image& drawing) {
  // The canvas must match the drawing throughout the fence, not just at its end.
  EXPECT_TRUE(pen.FenceWhile([&] {
    return canvas().Differences(drawing, Pen::kDrawingArea) == 0;
  })) << "the drawing changed: a button was clicked or something drawn";
}

}  // namespace

void ExpectClicked(const Canvas& canvas, Pen& pen, const Image& drawing, Clicked button) {
  switch (button) {
    case Clicked::Nothing:
      return ExpectUntouched(canvas, pen, drawing);
    case Clicked::Clear:
      return ExpectCleared(canvas, pen);
    case Clicked::Play:
      return ExpectReplayed(canvas, drawing);
  }
}

void ExpectClicked(Session& session, Pen& pen, const Image& drawing, Clicked button) {
  ExpectClicked([&] { return session.CaptureCanvas(); }, pen, drawing, button);
}

}  // namespace veskaro::e2e
