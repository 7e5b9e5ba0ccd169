// The real dispatcher, recorder and timer held to properties stated over long
// random sessions (see PropertyOracle), with no second model of the recorder.
// VESKARO_MODEL_SEED=S runs that seed alone, VESKARO_MODEL_EVENTS=N sets the
// events per seed.
#include "properties.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "random_session.h"

namespace veskaro::model {
namespace {

// A set, non-empty VESKARO_MODEL_SEED runs that seed alone. It is read by strtoull with base 0, so
// hex and octal forms work, and text that is not a number reads as 0. Otherwise the three fixed
// seeds run.
std::vector<std::uint64_t> Seeds() {
  const char* seed = std::getenv("VESKARO_MODEL_SEED");
  if (seed != nullptr && *seed != '\0') return {std::strtoull(seed, nullptr, 0)};
  return {11, 12, 13};
}

std::int64_t EventsPerSeed() {
  const char* events = std::getenv("VESKARO_MODEL_EVENTS");
  // Read the same way; zero or a negative count runs no events, only the end check.
  if (events != nullptr && *events != '\0') return std::strtoll(events, nullptr, 0);
  return 1'000'000;
}

// The whole recording is compared this often, and at the end.
constexpr std::int64_t kRecordingCheckEvery = 4096;

class PropertyTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(PropertyTest, RandomSessionsKeepEveryProperty) {
  const std::uint64_t seed = GetParam();
  const std::int64_t events = EventsPerSeed();
  RealStack stack;
  PropertyOracle oracle(stack);
  RandomSession session(seed);
  std::size_t longest = 0;
  for (std::int64_t i = 0; i < events; ++i) {
    const Input in = session.Next();
    std::string broken = oracle.Feed(in);
    // The whole recording is compared at events 0, 4096, 8192 and so on, besides at the end.
    if (i % kRecordingCheckEvery == 0) broken += oracle.CheckRecording();
    // Events count from 0, so VESKARO_MODEL_EVENTS=i + 1 replays up to and including the event
    // that broke.
    ASSERT_EQ(broken, "") << "seed " << seed << ", event " << i << ": " << ToString(in)
                          << "\nreplay: VESKARO_MODEL_SEED=" << seed
                          << " VESKARO_MODEL_EVENTS=" << i + 1;
    // The most pieces the oracle's recording held after any event.
    longest = std::max(longest, oracle.recording().size());
  }
  EXPECT_EQ(oracle.CheckRecording(), "") << "seed " << seed << ", at the end";
  std::printf("seed %llu: %lld events, %lld complete replays, longest recording %zu\n",
              static_cast<unsigned long long>(seed), static_cast<long long>(events),
              static_cast<long long>(oracle.replaysCompleted()), longest);
  // Below 100,000 events, the counts of complete replays and the longest recording are held to no
  // floor.
  if (events < 100'000) return;  // a short run need not reach everything
  // Over a long run, more than 100 replays must finish and some recording must pass 5000 pieces.
  EXPECT_GT(oracle.replaysCompleted(), 100);
  EXPECT_GT(longest, 5000u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PropertyTest, ::testing::ValuesIn(Seeds()));

// --- the properties on sessions small enough to read ------------------------

Input Press(std::int32_t x, std::int32_t y) {
  return {Input::Raise, Element::Canvas1, EventKind::LeftDown, x, y};
}
Input Move(std::int32_t x, std::int32_t y) {
  return {Input::Raise, Element::Canvas1, EventKind::MouseMove, x, y};
}
Input Release(std::int32_t x, std::int32_t y) {
  return {Input::Raise, Element::Canvas1, EventKind::LeftUp, x, y};
}
// Button2 is play and Button1 is clear, as the oracle routes them.
const Input kPlay{Input::Raise, Element::Button2, EventKind::Clicked};
const Input kClear{Input::Raise, Element::Button1, EventKind::Clicked};
const Input kTick{Input::PlatformTick};
const Input kSuspend{Input::Suspend};
const Input kResume{Input::Resume};
// Canvas events with no handler: the oracle expects no calls from them, and they neither open nor
// end a stroke.
const Input kRightDown{Input::Raise, Element::Canvas1, EventKind::RightDown, 5, 5};
const Input kWheel{Input::Raise, Element::Canvas1, EventKind::Wheel, 5, 5};
const Input kDoubleClick{Input::Raise, Element::Canvas1, EventKind::DoubleClick, 5, 5};

struct SessionCase {
  std::string name;
  std::vector<Input> inputs;
  std::vector<PropertyOracle::Piece> recording;  // what is left at the end
  int replays;                                   // complete ones
  friend std::ostream& operator<<(std::ostream& out, const SessionCase& c) {
    return out << c.name;
  }
};

class PropertySessionTest : public ::testing::TestWithParam<SessionCase> {};

// Each input must break nothing. At the end the real recorder must match the oracle, and the
// oracle's recording and count of complete replays must match the case.
TEST_P(PropertySessionTest, KeepsEveryProperty) {
  RealStack stack;
  PropertyOracle oracle(stack);
  for (const Input& in : GetParam().inputs)
    ASSERT_EQ(oracle.Feed(in), "") << ToString(in);
  EXPECT_EQ(oracle.CheckRecording(), "");
  EXPECT_EQ(oracle.recording(), GetParam().recording);
  EXPECT_EQ(oracle.replaysCompleted(), GetParam().replays);
}

// In StrokeThenCompleteReplay three pieces take four ticks, the last stopping the timer. In
// PlayEndsTheOpenStroke the move and release after the replay find no stroke open, so only the
// first piece stays. In HeldBackEventsChangeNothing the press, release and play while suspended
// leave no piece and no replay.
INSTANTIATE_TEST_SUITE_P(
    Sessions, PropertySessionTest,
    ::testing::Values(
        SessionCase{"StrokeThenCompleteReplay",
                    {Press(1, 1), Move(2, 2), Move(3, 3), Release(4, 4), kPlay, kTick,
                     kTick, kTick, kTick},
                    {{1, 1, 2, 2}, {2, 2, 3, 3}, {3, 3, 4, 4}},
                    1},
        SessionCase{
            "ClickRecordsOneDot", {Press(7, 8), Release(7, 8)}, {{7, 8, 7, 8}}, 0},
        SessionCase{"ReplayAfterClearDrawsNothingAndEndsOnTheFirstTick",
                    {Press(1, 1), Release(9, 9), kClear, kPlay, kTick},
                    {},
                    1},
        SessionCase{"HeldBackEventsChangeNothing",
                    {kSuspend, Press(1, 1), Release(2, 2), kPlay, kResume, Press(3, 3),
                     Release(4, 4)},
                    {{3, 3, 4, 4}},
                    0},
        SessionCase{"CanvasInputDuringReplayIsIgnored",
                    {Press(1, 1), Release(2, 2), kPlay, Press(5, 5), Move(6, 6),
                     Release(7, 7), kTick, kTick},
                    {{1, 1, 2, 2}},
                    1},
        SessionCase{
            "PlayEndsTheOpenStroke",
            {Press(1, 1), Move(2, 2), kPlay, kTick, kTick, Move(3, 3), Release(4, 4)},
            {{1, 1, 2, 2}},
            1},
        SessionCase{"RightButtonWheelAndDoubleClickDoNothing",
                    {kRightDown, kWheel, kDoubleClick, Press(1, 1), kRightDown, kWheel,
                     Release(2, 2)},
                    {{1, 1, 2, 2}},
                    0}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace veskaro::model
