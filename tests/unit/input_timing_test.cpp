// Double clicks and ticks for window systems that have neither.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/double_click.h"
#include "ui/show_pace.h"
#include "ui/tick_schedule.h"

namespace veskaro {
namespace {

// One press handed to the detector, with whether it must count as the second press of a double
// click.
struct Press {
  std::uint64_t window;
  std::uint32_t button;
  std::uint32_t time;
  std::int32_t x, y;
  bool second;
};

struct DoubleClickCase {
  const char* name;
  std::vector<Press> presses;
};

class DoubleClickTest : public ::testing::TestWithParam<DoubleClickCase> {};

// The limits are 400 ms and 5 pixels, both inclusive: "Quick" passes at 400 ms with the pointer 5
// across and 5 down at once. That shows the distance is not measured as straight-line length.
TEST_P(DoubleClickTest, SecondPressIsTold) {
  DoubleClickDetector detector({.timeMs = 400, .distance = 5});
  for (const Press& p : GetParam().presses) {
    EXPECT_EQ(detector.IsSecondPress(p.window, p.button, p.time, p.x, p.y), p.second)
        << "at " << p.time;
  }
}

// A completed double click starts over, so the third press is a first again. 0xFFFFFF00 to 0x40 is
// 0x140, 320 ms, in wrapping 32-bit time, while 5000 to 4999 would wrap to nearly the whole range
// and is refused.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DoubleClickTest,
    ::testing::Values(
        DoubleClickCase{"Quick",
                        {{1, 1, 1000, 10, 10, false}, {1, 1, 1400, 15, 5, true}}},
        DoubleClickCase{"TooLate",
                        {{1, 1, 1000, 10, 10, false}, {1, 1, 1401, 10, 10, false}}},
        DoubleClickCase{"TooFar",
                        {{1, 1, 1000, 10, 10, false}, {1, 1, 1100, 16, 10, false}}},
        DoubleClickCase{"OtherWindow",
                        {{1, 1, 1000, 0, 0, false}, {2, 1, 1100, 0, 0, false}}},
        DoubleClickCase{"OtherButton",
                        {{1, 1, 1000, 0, 0, false}, {1, 3, 1100, 0, 0, false}}},
        DoubleClickCase{"ThirdIsAFirstAgain",
                        {{1, 1, 1000, 0, 0, false},
                         {1, 1, 1100, 0, 0, true},
                         {1, 1, 1200, 0, 0, false},
                         {1, 1, 1300, 0, 0, true}}},
        DoubleClickCase{"AcrossTheClockWrap",
                        {{1, 1, 0xFFFFFF00u, 0, 0, false}, {1, 1, 0x40, 0, 0, true}}},
        DoubleClickCase{"EarlierTimeIsNoDoubleClick",
                        {{1, 1, 5000, 0, 0, false}, {1, 1, 4999, 0, 0, false}}}),
    [](const auto& info) { return info.param.name; });

// Nanoseconds per millisecond. Tick times are in nanoseconds and periods in milliseconds.
constexpr std::int64_t kMs = 1'000'000;

// Start takes a start time in nanoseconds and a period in milliseconds. The next due time counts
// from the previous due time, not from when the tick was taken.
TEST(TickScheduleTest, FirstTickOnePeriodAfterStart) {
  TickSchedule ticks;
  ticks.Start(100 * kMs, 15);
  EXPECT_EQ(ticks.due(), 115 * kMs);
  EXPECT_FALSE(ticks.TakeDue(115 * kMs - 1));
  EXPECT_TRUE(ticks.TakeDue(115 * kMs));
  EXPECT_EQ(ticks.due(), 130 * kMs);
}

// A tick taken `lateNs` after it was due, and when the next one falls,
// from the moment the late one was due.
struct LateTickCase {
  const char* name;
  std::int32_t periodMs;
  std::int64_t lateNs;
  // The gap between the late tick's due time and the next due time.
  std::int64_t nextDueNs;
};

class LateTickTest : public ::testing::TestWithParam<LateTickCase> {};

TEST_P(LateTickTest, NextDue) {
  const LateTickCase& c = GetParam();
  TickSchedule ticks;
  ticks.Start(0, c.periodMs);
  const std::int64_t due = ticks.due();
  EXPECT_TRUE(ticks.TakeDue(due + c.lateNs));
  EXPECT_EQ(ticks.due() - due, c.nextDueNs);
  EXPECT_FALSE(ticks.TakeDue(due + c.lateNs));  // missed ticks merged into the one
}

// With a 15 ms period, lateness up to 1 ms is absorbed and the rhythm holds. Anything later
// restarts the rhythm from the moment the tick was taken: 55 ms late gives the next tick 70 ms
// after the missed one. With a 1 ms period only half a millisecond is absorbed.
INSTANTIATE_TEST_SUITE_P(
    Lateness, LateTickTest,
    ::testing::Values(
        LateTickCase{"OnTime", 15, 0, 15 * kMs},
        LateTickCase{"UnderAMillisecondKeepsTheRhythm", 15, 400'000, 15 * kMs},
        LateTickCase{"AMillisecondKeepsTheRhythm", 15, kMs, 15 * kMs},
        LateTickCase{"LaterFollowsTheLateTick", 15, kMs + 1, 16 * kMs + 1},
        LateTickCase{"StallOfSeveralPeriods", 15, 55 * kMs, 70 * kMs},
        LateTickCase{"StallOfWholePeriods", 15, 30 * kMs, 45 * kMs},
        LateTickCase{"ShortPeriodKeepsHalfOfIt", 1, kMs / 2, kMs},
        LateTickCase{"ShortPeriodLaterFollows", 1, kMs / 2 + 1, kMs + kMs / 2 + 1}),
    [](const auto& info) { return info.param.name; });

// Ticks taken with the given lateness in turn, each when the last left the
// next due: the moments they were taken.
std::vector<std::int64_t> TakeTicks(std::int32_t periodMs,
                                    const std::vector<std::int64_t>& lateness,
                                    int count) {
  // Lateness values are used in turn, cycling through the list; each tick is taken that long after
  // it falls due.
  TickSchedule ticks;
  ticks.Start(0, periodMs);
  std::vector<std::int64_t> taken;
  for (int i = 0; i < count; ++i) {
    const std::int64_t now = ticks.due() + lateness[i % lateness.size()];
    EXPECT_TRUE(ticks.TakeDue(now));
    taken.push_back(now);
  }
  return taken;
}

// Every lateness here is under 1 ms, so all of it is absorbed. Index 1200 cycles back to lateness
// 0, like the first tick, so the span must be exactly 1200 × 15 ms.
TEST(TickScheduleTest, SubMillisecondLatenessLeavesTheMeanPeriod) {
  const std::vector<std::int64_t> taken =
      TakeTicks(15, {0, 300'000, 900'000, 50'000, 999'999, 0}, 1201);
  // 1200 periods on, with the lateness the first tick had: not a nanosecond of drift.
  EXPECT_EQ(taken.back() - taken.front(), 1200 * 15 * kMs);
}

// When a tick is late within the kept lateness, the next one is still due on the old rhythm, so
// the gap shrinks. For example, a tick taken 1 ms late followed by one taken on time leaves 14 ms
// between them.
TEST(TickScheduleTest, NoTwoTicksCloserThanThePeriodLessTheKeptLateness) {
  const std::vector<std::int64_t> lateness{0,        3 * kMs, 0, 14 * kMs, 900'000,
                                           40 * kMs, kMs,     0, kMs + 1,  0};
  const std::vector<std::int64_t> taken = TakeTicks(15, lateness, 100);
  for (std::size_t i = 1; i < taken.size(); ++i) {
    EXPECT_GE(taken[i] - taken[i - 1], 15 * kMs - TickSchedule::kKeptLateness)
        << "tick " << i;
  }
}

// TakeDue is false both before Start and after Stop.
TEST(TickScheduleTest, StoppedNeverTicks) {
  TickSchedule ticks;
  EXPECT_FALSE(ticks.TakeDue(1'000 * kMs));
  ticks.Start(0, 15);
  ticks.Stop();
  EXPECT_FALSE(ticks.running());
  EXPECT_FALSE(ticks.TakeDue(1'000 * kMs));
}

// Copies asked for at the given moments (ms): which went, and how long each
// one held back had to wait.
struct PaceCase {
  const char* name;
  std::vector<std::int64_t> askedAt;
  std::vector<bool> went;
  std::vector<std::int64_t> waitNs;  // DueIn at each ask
};

class ShowPaceTest : public ::testing::TestWithParam<PaceCase> {};

// At each ask, DueIn is read before TakeDue at the same moment, so the wait shown is the one that
// applied to that ask.
TEST_P(ShowPaceTest, CopiesAtMostOnceAPeriod) {
  const PaceCase& c = GetParam();
  ShowPace pace;
  for (std::size_t i = 0; i < c.askedAt.size(); ++i) {
    const std::int64_t now = c.askedAt[i] * 1'000'000;
    EXPECT_EQ(pace.DueIn(now), c.waitNs[i]) << "ask " << i;
    EXPECT_EQ(pace.TakeDue(now), c.went[i]) << "ask " << i;
  }
}

// In nanoseconds; the cases divide it by 1'000'000 to step in milliseconds.
constexpr std::int64_t kP = ShowPace::kPeriod;

// A held-back ask waits kP minus the time since the last copy that went. The first ask goes at
// once, whatever the clock reads, even below zero.
INSTANTIATE_TEST_SUITE_P(
    Asks, ShowPaceTest,
    ::testing::Values(
        // The clock may start anywhere, even at 0 or below it.
        PaceCase{"FirstGoesAtOnceAtTimeZero", {0}, {true}, {0}},
        PaceCase{"FirstGoesAtOnceBeforeTimeZero",
                 {-100, -100 + kP / 1'000'000 - 1},
                 {true, false},
                 {0, 1'000'000}},
        PaceCase{"AfterAQuietSpellAtOnce", {10, 500}, {true, true}, {0, 0}},
        PaceCase{"WithinThePeriodHeldBack",
                 {10, 11, 13},
                 {true, false, false},
                 {0, kP - 1'000'000, kP - 3'000'000}},
        PaceCase{"AWholePeriodOnGoes", {10, 10 + kP / 1'000'000}, {true, true}, {0, 0}},
        // A held-back ask is no copy: the period counts from the last that went.
        PaceCase{"StreamGoesOnceAPeriod",
                 {0, 1, 2, 3, 4, 5, 6, 7, 8},
                 {true, false, false, false, true, false, false, false, true},
                 {0, kP - 1'000'000, kP - 2'000'000, kP - 3'000'000, 0, kP - 1'000'000,
                  kP - 2'000'000, kP - 3'000'000, 0}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace veskaro
