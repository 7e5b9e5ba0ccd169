// When a backend asks for accessibility: once, 100 ms after the window's
// first picture.
#include "ui/linux/accessible/accessible_start.h"

#include <gtest/gtest.h>

namespace veskaro::accessible {
namespace {

constexpr std::int64_t kMs = 1'000'000;

TEST(AccessibleStartTest, AskedOnceATenthOfASecondAfterTheFirstPicture) {
  StartTime start;
  EXPECT_FALSE(start.painted());
  EXPECT_EQ(start.DueIn(5 * kMs), -1) << "before any picture";
  EXPECT_FALSE(start.TakeDue(500 * kMs));
  start.Painted(1'000 * kMs);
  start.Painted(1'050 * kMs);  // a later picture moves nothing
  EXPECT_TRUE(start.painted());
  struct Step {
    std::int64_t now;
    std::int64_t dueIn;
    bool taken;
  };
  const Step steps[] = {
      {1'000 * kMs, 100 * kMs, false}, {1'099 * kMs, 1 * kMs, false},
      {1'100 * kMs, 0, true},          {1'100 * kMs, -1, false},  // asked already
      {9'000 * kMs, -1, false},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(start.DueIn(s.now), s.dueIn) << s.now;
    EXPECT_EQ(start.TakeDue(s.now), s.taken) << s.now;
  }
}

TEST(AccessibleStartTest, ALateLoopAsksAtOnce) {
  StartTime start;
  start.Painted(0);
  EXPECT_EQ(start.DueIn(3'000 * kMs), 0);
  EXPECT_TRUE(start.TakeDue(3'000 * kMs));
}

}  // namespace
}  // namespace veskaro::accessible
