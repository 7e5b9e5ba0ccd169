// A finger held still on a title bar: how long, and how far it may go,
// before it opens the window menu instead of moving the window.
#include "ui/long_press.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace veskaro {
namespace {

constexpr std::int64_t kDown = 7'000'000'000;  // any start on the clock
constexpr std::int64_t kMs = 1'000'000;
constexpr std::int32_t kPixel = 256;
constexpr std::int32_t kX = 100 * kPixel, kY = 10 * kPixel;

struct HoldCase {
  const char* name;
  std::vector<std::pair<std::int32_t, std::int32_t>> moves;  // from the press
  bool lifted;
  std::int64_t asked;  // ns after the press
  bool held;
};

const HoldCase kHoldCases[] = {
    {"StillForHalfASecond", {}, false, 500 * kMs, true},
    {"StillLongAfter", {}, false, 5000 * kMs, true},
    {"NotYet", {}, false, 500 * kMs - 1, false},
    {"JitterWithinTheSlop",
     {{kPixel, 0}, {-3 * kPixel, 2 * kPixel}, {8 * kPixel, -8 * kPixel}},
     false,
     500 * kMs,
     true},
    {"JustBeyondTheSlopAcross", {{8 * kPixel + 1, 0}}, false, 500 * kMs, false},
    {"JustBeyondTheSlopUp", {{0, -8 * kPixel - 1}}, false, 500 * kMs, false},
    {"BeyondAndBackAgain", {{20 * kPixel, 0}, {0, 0}}, false, 500 * kMs, false},
    {"LiftedFirst", {}, true, 500 * kMs, false},
};

class LongPressTest : public ::testing::TestWithParam<HoldCase> {};

TEST_P(LongPressTest, HeldOnlyWhenStillLongEnough) {
  const HoldCase& c = GetParam();
  LongPress press;
  press.Down(kDown, kX, kY);
  for (const auto& [dx, dy] : c.moves) press.Moved(kX + dx, kY + dy);
  if (c.lifted) press.End();
  EXPECT_EQ(press.TakeHeld(kDown + c.asked), c.held);
  if (c.held) {
    EXPECT_FALSE(press.TakeHeld(kDown + c.asked + 1000 * kMs)) << "told twice";
  }
}

INSTANTIATE_TEST_SUITE_P(Holds, LongPressTest, ::testing::ValuesIn(kHoldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The loop waits exactly until it is due, and not at all for one that can
// no longer come; a new press starts afresh.
TEST(LongPressTest, TheWaitEndsWhenItIsDue) {
  LongPress press;
  EXPECT_EQ(press.DueIn(kDown), -1) << "no finger down";
  press.Down(kDown, kX, kY);
  EXPECT_TRUE(press.waiting());
  EXPECT_EQ(press.DueIn(kDown), 500 * kMs);
  EXPECT_EQ(press.DueIn(kDown + 200 * kMs), 300 * kMs);
  EXPECT_EQ(press.DueIn(kDown + 900 * kMs), 0) << "late, but still to be told";
  EXPECT_FALSE(press.Moved(kX + 9 * kPixel, kY));
  EXPECT_FALSE(press.waiting());
  EXPECT_EQ(press.DueIn(kDown + 200 * kMs), -1);
  press.Down(kDown + 1000 * kMs, kX + 9 * kPixel, kY);
  EXPECT_TRUE(press.Moved(kX + 9 * kPixel, kY)) << "measured from the new press";
  EXPECT_FALSE(press.TakeHeld(kDown + 1400 * kMs));
  EXPECT_TRUE(press.TakeHeld(kDown + 1500 * kMs));
  EXPECT_EQ(press.DueIn(kDown + 1500 * kMs), -1);
}

}  // namespace
}  // namespace veskaro
