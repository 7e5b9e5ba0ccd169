// Logical to device pixels and back at the desktop's scale.
#include "ui/scale.h"

#include <gtest/gtest.h>

namespace veskaro {
namespace {

// dpi1024 is a DPI in 1024ths: 96 * 1024 is the base scale, and 144 * 1024 + 512 is 144.5 DPI.
struct DpiCase {
  std::int64_t dpi1024;
  bool taken;
};

TEST(ScaleTest, UnusableSettingsMeanTheBaseScale) {
  // Only values from 1 to 960 * 1024 are kept, fractional DPIs included; zero, negatives and
  // anything above ten times the base fall back to 96 * 1024.
  const DpiCase cases[] = {
      {0, false},         {-96 * 1024, false}, {960 * 1024 + 1, false},  {1, true},
      {120 * 1024, true}, {960 * 1024, true},  {144 * 1024 + 512, true},
  };
  for (const DpiCase& c : cases) {
    const Scale s = Scale::FromDpi1024(c.dpi1024);
    EXPECT_EQ(s.dpi1024(), c.taken ? c.dpi1024 : 96 * 1024) << c.dpi1024;
  }
  EXPECT_TRUE(Scale::FromDpi(961).IsBase());
  EXPECT_TRUE(Scale::FromDpi(-1).IsBase());
  // 192 DPI is twice the base of 96.
  EXPECT_EQ(Scale::FromDpi(192).factor(), 2.0);
}

TEST(ScaleTest, AProductOfScalesStaysWithinTheRules) {
  const auto dpi = [](double factor) {
    return Scale::FromDpi1024(static_cast<std::int64_t>(factor * 96 * 1024));
  };
  EXPECT_EQ(Scale::Product(Scale{}, Scale{}), Scale{});
  EXPECT_EQ(Scale::Product(dpi(2), dpi(1.5)), dpi(3));
  EXPECT_EQ(Scale::Product(dpi(1.25), dpi(1.25)), dpi(1.5625));
  EXPECT_EQ(Scale::Product(dpi(0.5), dpi(1)), dpi(0.5));
  // Unlike FromDpi1024, which falls back to the base above ten times it, a product of 10 and 1.5
  // is held at 10.
  EXPECT_EQ(Scale::Product(dpi(10), dpi(1.5)), dpi(10)) << "above ten times the base";
}

struct RoundCase {
  std::int64_t dpi;
  std::int32_t logical, device;
};

TEST(ScaleTest, ToDeviceRoundsHalvesAwayFromZero) {
  // At 120 DPI the factor is 1.25: 502 gives 627.5, which rounds up to 628; -2 gives -2.5, which
  // rounds to -3; and 1 gives 1.25, which stays 1.
  const RoundCase cases[] = {
      {96, 502, 502}, {96, -7, -7},    {120, 502, 628}, {120, 441, 551},
      {120, 2, 3},    {120, -2, -3},   {144, 4, 6},     {144, 441, 662},
      {168, 4, 7},    {192, 448, 896}, {288, 24, 72},   {120, 1, 1},
  };
  for (const RoundCase& c : cases) {
    EXPECT_EQ(Scale::FromDpi(c.dpi).ToDevice(c.logical), c.device)
        << c.dpi << " DPI, " << c.logical;
  }
}

TEST(ScaleTest, ToLogicalInvertsToDeviceOnEveryPixel) {
  for (const std::int64_t dpi : {96, 120, 144, 168, 192, 288}) {
    const Scale s = Scale::FromDpi(dpi);
    for (std::int32_t logical = 0; logical < 500; ++logical) {
      const std::int32_t first = s.ToDevice(logical);
      const std::int32_t next = s.ToDevice(logical + 1);
      // Every device pixel of the logical pixel's span maps back to it.
      for (std::int32_t device = first; device < next; ++device) {
        ASSERT_EQ(s.ToLogical(device), logical) << dpi << " DPI, device " << device;
      }
    }
    // Left of the origin the mapping keeps going down, one step at a time.
    for (std::int32_t device = -40; device < 0; ++device) {
      const std::int32_t step = s.ToLogical(device + 1) - s.ToLogical(device);
      ASSERT_TRUE(step == 0 || step == 1) << dpi << " DPI, device " << device;
      ASSERT_LT(s.ToLogical(device), 0);
    }
  }
}

TEST(ScaleTest, RectScalesEachFieldOnItsOwn) {
  // At 1.25 each field is scaled on its own: 24 gives 30, 448 gives 560 and 336 gives 420.
  const Rect r = Scale::FromDpi(120).ToDevice(Rect{24, 24, 448, 336});
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.width, 560);
  EXPECT_EQ(r.height, 420);
}

}  // namespace
}  // namespace veskaro
