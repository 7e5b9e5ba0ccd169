// "play" wipes the canvas and redraws the recording piece by piece until the
// picture is back as drawn; "clear" stops that, wipes and forgets.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "tests/e2e/harness/program_test.h"
#include "tests/support/ink.h"
#include "tests/support/layout.h"
#include "tests/support/replay_watch.h"

namespace veskaro::e2e {
namespace {

// Three rows joined at alternate ends, 10 pixels a piece: about 120 pieces,
// so a replay lasts long enough (15 ms each) to be watched on its way.
Path Snake() {
  Path path;
  for (int row = 0; row < 3; ++row) {
    const int y = 40 + 40 * row;
    const bool rightward = row % 2 == 0;
    for (int i = 0; i <= 38; ++i)
      path.push_back({rightward ? 30 + 10 * i : 410 - 10 * i, y});
    if (row < 2) {
      const int x = rightward ? 410 : 30;
      for (int dy = 10; dy < 40; dy += 10) path.push_back({x, y + dy});
    }
  }
  return path;
}

// How many of the path's points, from the first, are black; -1 if a later
// point is black while an earlier one is not (pieces drawn out of order).
int DrawnPrefix(const Image& canvas, const Path& path) {
  std::size_t prefix = 0;
  while (prefix < path.size() && canvas.At(path[prefix]) == kBlack) ++prefix;
  for (std::size_t i = prefix; i < path.size(); ++i) {
    if (canvas.At(path[i]) == kBlack) return -1;
  }
  return static_cast<int>(prefix);
}

// Black pixels of the image that the reference image does not have.
int ExtraInk(const Image& image, const Image& reference) {
  int extra = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      extra += image.At({x, y}) == kBlack && reference.At({x, y}) != kBlack;
    }
  }
  return extra;
}

class PlaybackTest : public ProgramTest {
 protected:
  void SetUp() override {
    Start();
    pen().Stroke(path);
    drawn = std::make_unique<Image>(session().CaptureCanvas());
  }
  void Play() { session().ClickAt(layout::Centre(layout::kPlay)); }
  void Clear() { session().ClickAt(layout::Centre(layout::kClear)); }
  // Waits until the replay has drawn at least `from` and fewer than `to` of
  // the path's points and returns how many; nothing if that never shows, so
  // that "during the replay" cannot quietly become "after it".
  std::optional<int> WaitForPrefix(int from, int to) {
    int prefix = 0;
    const bool seen = WaitUntil([&] {
      prefix = DrawnPrefix(session().CaptureCanvas(), path);
      return prefix >= from && prefix < to;
    });
    if (!seen) return std::nullopt;
    return prefix;
  }

  const Path path = Snake();
  std::unique_ptr<Image> drawn;
};

TEST_F(PlaybackTest, WipesThenRedrawsInOrderToExactlyTheSamePixels) {
  Play();
  std::ostringstream faults;
  const ReplaySeen seen =
      WatchReplay([&] { return session().CaptureCanvas(); }, *drawn, kPatience,
                  [&](const Image& now) {
                    if (ExtraInk(now, *drawn) > 0) faults << " ink that was never drawn;";
                    if (DrawnPrefix(now, path) < 0) faults << " pieces out of order;";
                  });
  EXPECT_EQ(seen.Fault(), "");
  EXPECT_EQ(faults.str(), "") << "on the way:" << faults.str();
}

TEST_F(PlaybackTest, PlayAgainDuringReplayStartsOverFromTheFirstPiece) {
  const int n = static_cast<int>(path.size());
  Play();
  ASSERT_TRUE(WaitForPrefix(n / 2, n)) << "the replay was never seen half way";
  Play();
  EXPECT_TRUE(WaitForPrefix(0, n / 4))
      << "the second play did not wipe and start over in order";
  EXPECT_TRUE(WaitUntil([&] {
    return session().CaptureCanvas().Differences(*drawn) == 0;
  })) << "the replay never came back to the drawing";
}

TEST_F(PlaybackTest, ClearDuringReplayLeavesWhiteAndPlayAfterwardsDrawsNothing) {
  Play();
  ASSERT_TRUE(WaitForPrefix(5, static_cast<int>(path.size()) / 2))
      << "the replay was never seen on its way";
  Clear();
  EXPECT_TRUE(WaitUntil([&] { return session().CaptureCanvas().All(kWhite); }));
  // Were the replay still going, the fence would find it drawing.
  pen().Fence();
  EXPECT_TRUE(session().CaptureCanvas().All(kWhite, Pen::kDrawingArea));
  Play();
  pen().Fence();  // returns once that replay is over
  EXPECT_TRUE(session().CaptureCanvas().All(kWhite, Pen::kDrawingArea))
      << "play after clear drew something";
}

TEST_F(PlaybackTest, PointerInputDuringReplayDrawsNothing) {
  Play();
  ASSERT_TRUE(WaitForPrefix(3, static_cast<int>(path.size())))
      << "the replay was never seen on its way";
  const Path scribble = Line({40, 250}, {400, 280}, 20);
  pen().PressAt(scribble.front());
  for (const Point& p : scribble) pen().MoveTo(p);
  pen().Release();
  pen().Fence();  // once the replay is over and input counts again
  const Image now = session().CaptureCanvas();
  EXPECT_EQ(now.Differences(*drawn, Pen::kDrawingArea), 0);
}

TEST_F(PlaybackTest, StrokesAfterReplayAreAddedToTheRecording) {
  Play();
  pen().Fence();
  pen().Stroke(Line({40, 250}, {400, 250}, 20));
  const Image both = session().CaptureCanvas();
  Play();
  EXPECT_EQ(WatchReplay([&] { return session().CaptureCanvas(); }, both).Fault(), "")
      << "old and new strokes together";
}

}  // namespace
}  // namespace veskaro::e2e
