/*
 * Drives the recorder through its input handlers and checks what it shows from outside: its mode,
 * the screen calls a FakeScreen logs, the segments held in recording(), and the sizes asked of a
 * CountingHeap through Memory. Each fixture builds the chain heap, Memory, Recorder, so the
 * recorder's start-up requests are already logged before a test body runs. Tests read screen calls
 * with screen.Take(), which also drains them, so each check sees only what came after the last
 * take. The failure tests swap in a heap that refuses one chosen request and a reporter that
 * throws FatalExit, so a fatal allocation error becomes a catchable exception carrying its
 * message.
 */
#include "recorder/recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"

namespace veskaro {
namespace {

using testing::CountingHeap;
using testing::FakeScreen;
using testing::FatalExit;
using testing::ThrowingReporter;
using Calls = std::vector<std::string>;

// The sizes the recorder asks for: the pen position, then a first storage of
// kInitialCapacity segments that grows by half each time it is full.
constexpr std::size_t kPenBytes = sizeof(Point);
constexpr std::size_t kFirstStorage = kInitialCapacity * sizeof(Segment);
// Applies the half-again step times times, truncating each step; for example 1024 becomes 1536,
// 2304 and 3456 for times 1, 2 and 3.
constexpr std::size_t Grown(std::size_t bytes, int times) {
  return times == 0 ? bytes : Grown(bytes + bytes / 2, times - 1);
}

// Members are declared in build order: Memory needs heap and fatal, and the recorder needs screen
// and memory, so the recorder is built last and destroyed first, before the heap it gives its
// memory back to.
class RecorderTest : public ::testing::Test {
 protected:
  // Moves from the starting Playing mode to Ready, as the mode table expects, then drains the
  // screen log so later checks see only what follows.
  void Ready() {
    recorder.OnWindowCreated();
    screen.Take();
  }
  // Presses at the first point, moves through every middle point and releases at the last; a
  // two-point list gives no moves, and the list must hold at least one point because front() and
  // back() are read unchecked.
  void Stroke(std::vector<Point> points) {
    recorder.OnCanvasLeftDown(points.front().x, points.front().y, 0);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
      recorder.OnCanvasMouseMove(points[i].x, points[i].y, 0);
    }
    recorder.OnCanvasLeftUp(points.back().x, points.back().y, 0);
  }
  // Segment indices run from 1 to Count() inclusive, so this copies the whole recording in order.
  std::vector<Segment> Recorded() const {
    std::vector<Segment> out;
    for (std::int32_t i = 1; i <= recorder.recording().Count(); ++i) {
      out.push_back(recorder.recording().At(i));
    }
    return out;
  }

  CountingHeap heap;
  ThrowingReporter fatal;
  Memory memory{heap, fatal};
  FakeScreen screen;
  Recorder recorder{screen, memory};
};

// --- the mode table -------------------------------------------------------

enum class Start { Playing, Ready, Drawing };
enum class Input { Created, Down, Move, Up, Play, Clear, Tick };

struct ModeCase {
  Start start;
  Input input;
  RecorderMode mode;
  Calls calls;
};

class ModeTableTest : public RecorderTest,
                      public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTableTest, EventMovesModeAndActsAsDeclared) {
  const ModeCase& c = GetParam();
  // Playing is the mode before OnWindowCreated, so that start needs no setup; Drawing comes from a
  // press at 5,6, which the Move and Up rows then draw from.
  if (c.start != Start::Playing) recorder.OnWindowCreated();
  if (c.start == Start::Drawing) recorder.OnCanvasLeftDown(5, 6, 0);
  // Drains the setup's calls so c.calls holds only what the single input caused.
  screen.Take();
  switch (c.input) {
    case Input::Created:
      recorder.OnWindowCreated();
      break;
    case Input::Down:
      recorder.OnCanvasLeftDown(7, 8, 0);
      break;
    case Input::Move:
      recorder.OnCanvasMouseMove(7, 8, 0);
      break;
    case Input::Up:
      recorder.OnCanvasLeftUp(7, 8, 0);
      break;
    case Input::Play:
      recorder.OnPlayClicked();
      break;
    case Input::Clear:
      recorder.OnClearClicked();
      break;
    case Input::Tick:
      recorder.OnTimerTick();
      break;
  }
  EXPECT_EQ(recorder.mode(), c.mode);
  EXPECT_EQ(screen.Take(), c.calls);
}

using M = RecorderMode;
// A press draws a dot at its own point, a move or release in Drawing draws from the pen at 5,6,
// Play clears the screen before starting the 15 timer, and Clear stops the timer before clearing.
// Input a mode does not take, such as a press while Playing or a move while Ready, leaves both the
// mode and the screen untouched.
INSTANTIATE_TEST_SUITE_P(
    AllModes, ModeTableTest,
    ::testing::Values(
        ModeCase{Start::Playing, Input::Created, M::Ready, {}},
        ModeCase{Start::Ready, Input::Created, M::Ready, {}},
        ModeCase{Start::Drawing, Input::Created, M::Ready, {}},
        ModeCase{Start::Playing, Input::Down, M::Playing, {}},
        ModeCase{Start::Ready, Input::Down, M::Drawing, {"line 7,8-7,8"}},
        ModeCase{Start::Drawing, Input::Down, M::Drawing, {"line 7,8-7,8"}},
        ModeCase{Start::Playing, Input::Move, M::Playing, {}},
        ModeCase{Start::Ready, Input::Move, M::Ready, {}},
        ModeCase{Start::Drawing, Input::Move, M::Drawing, {"line 5,6-7,8"}},
        ModeCase{Start::Playing, Input::Up, M::Playing, {}},
        ModeCase{Start::Ready, Input::Up, M::Ready, {}},
        ModeCase{Start::Drawing, Input::Up, M::Ready, {"line 5,6-7,8"}},
        ModeCase{Start::Playing, Input::Play, M::Playing, {"clear", "timer 15"}},
        ModeCase{Start::Ready, Input::Play, M::Playing, {"clear", "timer 15"}},
        ModeCase{Start::Drawing, Input::Play, M::Playing, {"clear", "timer 15"}},
        ModeCase{Start::Playing, Input::Clear, M::Ready, {"timer 0", "clear"}},
        ModeCase{Start::Ready, Input::Clear, M::Ready, {"timer 0", "clear"}},
        ModeCase{Start::Drawing, Input::Clear, M::Ready, {"timer 0", "clear"}},
        // An empty recording ends a playback on its first tick, whatever the mode.
        ModeCase{Start::Playing, Input::Tick, M::Ready, {"timer 0"}},
        ModeCase{Start::Drawing, Input::Tick, M::Ready, {"timer 0"}}));

// --- strokes --------------------------------------------------------------

TEST_F(RecorderTest, BeforeTheWindowExistsCanvasInputIsIgnored) {
  // Without OnWindowCreated the recorder stays in its starting Playing mode, which drops canvas
  // input: nothing is drawn and nothing is recorded.
  Stroke({{1, 1}, {2, 2}, {3, 3}});
  EXPECT_EQ(recorder.mode(), RecorderMode::Playing);
  EXPECT_TRUE(screen.Take().empty());
  EXPECT_EQ(recorder.recording().Count(), 0);
}

TEST_F(RecorderTest, StrokeDrawsEachPieceAndRecordsTheSameCoordinates) {
  Ready();
  // Four points give a press, two moves and a release: the press draws a dot that is not recorded,
  // and each later point adds one segment from the point before it.
  Stroke({{1, 2}, {10, 20}, {30, 40}, {447, 335}});
  EXPECT_EQ(screen.Take(), (Calls{"line 1,2-1,2", "line 1,2-10,20", "line 10,20-30,40",
                                  "line 30,40-447,335"}));
  EXPECT_EQ(Recorded(),
            (std::vector<Segment>{
                {{1, 2}, {10, 20}}, {{10, 20}, {30, 40}}, {{30, 40}, {447, 335}}}));
  EXPECT_EQ(recorder.mode(), RecorderMode::Ready);
  // The pen stays at the last move, 30,40, even though the release at 447,335 was drawn and
  // recorded.
  EXPECT_EQ(recorder.lastPoint(), (Point{30, 40}));
}

TEST_F(RecorderTest, ClickWithoutMovingRecordsOneZeroLengthSegment) {
  Ready();
  // The press draws the dot and the release draws and records the zero-length segment, so one
  // click gives two calls but one segment.
  Stroke({{9, 9}, {9, 9}});
  EXPECT_EQ(screen.Take(), (Calls{"line 9,9-9,9", "line 9,9-9,9"}));
  EXPECT_EQ(Recorded(), (std::vector<Segment>{{{9, 9}, {9, 9}}}));
}

TEST_F(RecorderTest, MoveToTheSamePlaceIsRecordedAgain) {
  Ready();
  // The two moves and the release each add a segment though none moves the pen; equal points are
  // not skipped.
  Stroke({{4, 4}, {4, 4}, {4, 4}, {4, 4}});
  EXPECT_EQ(recorder.recording().Count(), 3);
}

TEST_F(RecorderTest, StrokesAreNotJoined) {
  Ready();
  Stroke({{1, 1}, {2, 2}});
  // No segment links 2,2 to 50,50, because a new press starts from its own point.
  Stroke({{50, 50}, {60, 60}});
  EXPECT_EQ(Recorded(), (std::vector<Segment>{{{1, 1}, {2, 2}}, {{50, 50}, {60, 60}}}));
}

TEST_F(RecorderTest, PressDuringAStrokeRestartsItWithoutRecordingTheGap) {
  Ready();
  recorder.OnCanvasLeftDown(1, 1, 0);
  recorder.OnCanvasMouseMove(2, 2, 0);
  // A second press acts like a fresh one, so the next move starts from 100,100 and no segment
  // spans 2,2 to 100,100.
  recorder.OnCanvasLeftDown(100, 100, 0);  // the release never came
  recorder.OnCanvasMouseMove(101, 101, 0);
  EXPECT_EQ(Recorded(),
            (std::vector<Segment>{{{1, 1}, {2, 2}}, {{100, 100}, {101, 101}}}));
}

TEST_F(RecorderTest, KeyStateIsIgnored) {
  Ready();
  // The third argument differs on each call, yet three points still give the usual two segments.
  recorder.OnCanvasLeftDown(1, 1, 7);
  recorder.OnCanvasMouseMove(2, 2, 1);
  recorder.OnCanvasLeftUp(3, 3, 2);
  EXPECT_EQ(recorder.recording().Count(), 2);
}

TEST_F(RecorderTest, PlayOrClearMidStrokeEndsIt) {
  for (bool play : {true, false}) {
    SCOPED_TRACE(play ? "play" : "clear");
    // Clear leads to Ready from any mode, so it stands in for Ready() here and also empties the
    // recording at the start of each pass.
    recorder.OnClearClicked();
    recorder.OnCanvasLeftDown(1, 1, 0);
    play ? recorder.OnPlayClicked() : recorder.OnClearClicked();
    // Counted after play or clear, so only the later move and release are checked; neither may add
    // a segment, whether the mode is now Playing or Ready.
    const std::int32_t before = recorder.recording().Count();
    recorder.OnCanvasMouseMove(2, 2, 0);
    recorder.OnCanvasLeftUp(3, 3, 0);
    EXPECT_EQ(recorder.recording().Count(), before);
  }
}

// --- playback and clearing ------------------------------------------------

TEST_F(RecorderTest, PlaybackDrawsOneSegmentPerTickThenStops) {
  Ready();
  Stroke({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
  screen.Take();
  // Play only clears the screen and starts the timer; segments appear one per tick, starting from
  // the first.
  recorder.OnPlayClicked();
  EXPECT_EQ(screen.Take(), (Calls{"clear", "timer 15"}));
  for (const char* expected : {"line 1,1-2,2", "line 2,2-3,3", "line 3,3-4,4"}) {
    recorder.OnTimerTick();
    EXPECT_EQ(screen.Take(), (Calls{expected}));
    EXPECT_EQ(recorder.mode(), RecorderMode::Playing);
  }
  // The tick after the last segment stops the timer and returns to Ready, and the recording stays
  // whole so it can be played again.
  recorder.OnTimerTick();
  EXPECT_EQ(screen.Take(), (Calls{"timer 0"}));
  EXPECT_EQ(recorder.mode(), RecorderMode::Ready);
  EXPECT_EQ(recorder.recording().Count(), 3);
}

TEST_F(RecorderTest, CanvasInputDuringPlaybackChangesNothing) {
  Ready();
  Stroke({{1, 1}, {2, 2}});
  recorder.OnPlayClicked();
  screen.Take();
  // During playback the press, moves and release draw nothing, and the single recorded segment
  // stays.
  Stroke({{5, 5}, {6, 6}, {7, 7}});
  EXPECT_TRUE(screen.Take().empty());
  EXPECT_EQ(recorder.recording().Count(), 1);
}

TEST_F(RecorderTest, PlayAgainRestartsFromTheFirstSegment) {
  Ready();
  Stroke({{1, 1}, {2, 2}, {3, 3}});
  recorder.OnPlayClicked();
  recorder.OnTimerTick();
  screen.Take();
  recorder.OnPlayClicked();
  recorder.OnTimerTick();
  // A second Play resets the position, so the next tick redraws segment 1 and not segment 2.
  EXPECT_EQ(screen.Take(), (Calls{"clear", "timer 15", "line 1,1-2,2"}));
  EXPECT_EQ(recorder.playPosition(), 1);
}

TEST_F(RecorderTest, DrawingAfterAPlaybackAppendsAndTheNextPlayReplaysBoth) {
  Ready();
  Stroke({{1, 1}, {2, 2}});
  recorder.OnPlayClicked();
  recorder.OnTimerTick();
  // This tick finds no second segment and ends playback, so the stroke after it is drawn in Ready
  // and appended.
  recorder.OnTimerTick();
  Stroke({{8, 8}, {9, 9}});
  recorder.OnPlayClicked();
  screen.Take();
  // Three ticks give the two segments and then the stop.
  for (int i = 0; i < 3; ++i) recorder.OnTimerTick();
  EXPECT_EQ(screen.Take(), (Calls{"line 1,1-2,2", "line 8,8-9,9", "timer 0"}));
}

TEST_F(RecorderTest, ClearDuringPlaybackForgetsEverything) {
  Ready();
  Stroke({{1, 1}, {2, 2}, {3, 3}});
  recorder.OnPlayClicked();
  recorder.OnTimerTick();
  screen.Take();
  recorder.OnClearClicked();
  EXPECT_EQ(screen.Take(), (Calls{"timer 0", "clear"}));
  EXPECT_EQ(recorder.recording().Count(), 0);
  // Clear empties the recording and stops the timer, but the pen stays where the last move put it.
  EXPECT_EQ(recorder.lastPoint(), (Point{2, 2}));
  recorder.OnPlayClicked();
  recorder.OnTimerTick();
  // Play on an empty recording still clears the screen and starts the timer, and its first tick
  // stops it.
  EXPECT_EQ(screen.Take(), (Calls{"clear", "timer 15", "timer 0"}));
}

// --- memory ---------------------------------------------------------------

TEST_F(RecorderTest, StartTakesThePenPositionThenTheStorage) {
  // Only the fixture's construction has run here, so both requests come from the recorder's
  // constructor: the pen first, then the first storage.
  EXPECT_EQ(heap.requests, (std::vector<std::size_t>{kPenBytes, kFirstStorage}));
}

TEST_F(RecorderTest, StorageGrowsByHalfAndIsGivenBackOnClear) {
  Ready();
  recorder.OnCanvasLeftDown(0, 0, 0);
  // The 145 stored segments need three growths beyond the first storage, and the expected list
  // shows each size asked for once, in order.
  for (int i = 0; i < 145; ++i) recorder.OnCanvasMouseMove(i % 448, 0, 0);
  EXPECT_EQ(heap.requests,
            (std::vector<std::size_t>{kPenBytes, kFirstStorage, Grown(kFirstStorage, 1),
                                      Grown(kFirstStorage, 2), Grown(kFirstStorage, 3)}));
  // Clear gives the storage back rather than keeping it for reuse, as the live count after it
  // shows.
  recorder.OnClearClicked();
  EXPECT_EQ(heap.live, 1);  // only the pen position
  recorder.OnCanvasLeftDown(0, 0, 0);
  recorder.OnCanvasMouseMove(1, 1, 0);
  // Storage is asked for afresh at 1024 bytes once a segment is stored again, and the new segment
  // sits at index 1.
  EXPECT_EQ(heap.requests.back(), 1024u);
  EXPECT_EQ(recorder.recording().At(1), (Segment{{0, 0}, {1, 1}}));
}

TEST_F(RecorderTest, SegmentsSurviveEveryGrowth) {
  Ready();
  recorder.OnCanvasLeftDown(0, 0, 0);
  // 5000 segments force many growths; x = i % 448 and y = i / 448 make every end point distinct,
  // for example i = 449 gives 1,1.
  for (int i = 1; i <= 5000; ++i) recorder.OnCanvasMouseMove(i % 448, i / 448, 0);
  ASSERT_EQ(recorder.recording().Count(), 5000);
  for (int i = 2; i <= 5000; ++i) {
    // Each segment starts where the one before it ended, so a segment lost or shifted during a
    // reallocation breaks the chain.
    ASSERT_EQ(recorder.recording().At(i).start, recorder.recording().At(i - 1).end);
  }
  EXPECT_EQ(recorder.recording().At(5000).end, (Point{5000 % 448, 5000 / 448}));
  // Taking 16 bytes per segment, the bound is half again above 5000 segments, 120000 bytes.
  EXPECT_LE(recorder.recording().CapacityBytes(), 5000 * 16 * 3 / 2);
}

TEST_F(RecorderTest, ExitGivesBackEverythingOnce) {
  Ready();
  Stroke({{1, 1}, {2, 2}});
  // Exit gives back the pen and the storage; a second exit must give back nothing more, so live
  // stays at zero.
  recorder.OnProgramExit();
  EXPECT_EQ(heap.live, 0);
  recorder.OnProgramExit();  // and so does the destructor later
  EXPECT_EQ(heap.live, 0);
}

TEST(NextCapacityTest, GrowsByHalfWithinTheCount) {
  struct Case {
    std::int32_t capacity, next;
  };
  // Capacity 0 starts at kInitialCapacity; growth adds half with truncation, so 65 gives 65 + 32 =
  // 97; a step past kMaxSegments is held at kMaxSegments, and a capacity already there gives 0.
  const Case cases[] = {
      {0, kInitialCapacity},
      {64, 96},
      {65, 97},
      {1'000'000, 1'500'000},
      {kMaxSegments - 10, kMaxSegments},
      {kMaxSegments, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextCapacity(c.capacity), c.next) << c.capacity;
  }
}

TEST(AllocationFailureMessageTest, CarriesTheExactByteCount) {
  // The count is printed in full decimal; 34359738352 needs more than 32 bits, so the size is not
  // narrowed on the way.
  EXPECT_EQ(AllocationFailureMessage(8), "分配 8 字节内存失败!");
  EXPECT_EQ(AllocationFailureMessage(34359738352), "分配 34359738352 字节内存失败!");
}

// A heap that refuses one request, to see each failure from the recorder.
class RefusingHeap : public CountingHeap {
 public:
  // refuseAt counts from 1 over Allocate and Reallocate calls together, so 0 refuses none.
  explicit RefusingHeap(std::size_t refuseAt) : refuseAt_(refuseAt) {}
  void* Allocate(std::size_t bytes) noexcept override {
    return Refused() ? nullptr : CountingHeap::Allocate(bytes);
  }
  void* Reallocate(void* block, std::size_t bytes) noexcept override {
    return Refused() ? nullptr : CountingHeap::Reallocate(block, bytes);
  }

 private:
  // The call is counted before the comparison, so only the refuseAt-th request fails, and a
  // refused call never reaches CountingHeap.
  bool Refused() { return ++seen_ == refuseAt_; }
  std::size_t refuseAt_;
  std::size_t seen_ = 0;
};

TEST(RecorderMemoryTest, EachRefusedRequestIsFatalWithItsSize) {
  struct Case {
    std::size_t refuseAt;
    std::size_t bytes;
  };
  // Requests 1 and 2 come from the constructor, so in those cases the recorder is never fully
  // built; requests 3 and 4 are the first two growths, which the 200 moves reach.
  const Case cases[] = {
      {1, kPenBytes},
      {2, kFirstStorage},
      {3, Grown(kFirstStorage, 1)},
      {4, Grown(kFirstStorage, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refuseAt);
    RefusingHeap heap(c.refuseAt);
    ThrowingReporter fatal;
    Memory memory(heap, fatal);
    FakeScreen screen;
    std::string reported;
    std::int32_t countAtFailure = -1;
    try {
      // Built inside the try, so a throw from its constructor or from any handler ends its life
      // before the checks run.
      Recorder recorder(screen, memory);
      recorder.OnWindowCreated();
      recorder.OnCanvasLeftDown(0, 0, 0);
      for (int i = 0; i < 200; ++i) {
        // Read before each move, so at the throw it holds the count that the failing move found.
        countAtFailure = recorder.recording().Count();
        recorder.OnCanvasMouseMove(i % 400, 1, 0);
      }
    } catch (const FatalExit& e) {
      reported = e.message;
    }
    EXPECT_EQ(reported, "分配 " + std::to_string(c.bytes) + " 字节内存失败!");
    EXPECT_EQ(heap.live, 0);  // what was taken was given back on the way out
    // A growth is asked for by the segment that finds the storage full.
    if (c.refuseAt > 2) {
      // With refuseAt 3, the segment count times the segment size equals kFirstStorage, so the
      // growth is asked for exactly when the storage is full.
      EXPECT_EQ(countAtFailure * sizeof(Segment), Grown(kFirstStorage, c.refuseAt - 3));
    }
  }
}

}  // namespace
}  // namespace veskaro
