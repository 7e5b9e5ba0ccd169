// What the Wayland backend takes of the values a compositor sends: scales
// and configured sizes, absurd ones included.
#include "ui/wayland/wayland_compositor_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace veskaro::wayland {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(CompositorValuesTest, AnAbsurdScaleCountsAsOne) {
  struct Case {
    std::int32_t sent;
    int taken;
  };
  const Case cases[] = {{1, 1},  {2, 2},  {3, 3},    {10, 10},  {0, 1},   {-1, 1},
                        {-2, 1}, {11, 1}, {1000, 1}, {kMin, 1}, {kMax, 1}};
  for (const Case& c : cases) EXPECT_EQ(UsableScale(c.sent), c.taken) << c.sent;
}

// A side the compositor asks for is taken only beyond the declared one and
// within what a screen shows at the scale; else the declared side stays.
TEST(CompositorValuesTest, AConfiguredSideIsTakenOnlyWhenSane) {
  struct Case {
    const char* name;
    std::int32_t configured;
    int declared, scale, taken;
  };
  const Case cases[] = {
      {"left to the program", 0, 496, 1, 496},
      {"negative", -1, 496, 1, 496},
      {"the least there is", kMin, 496, 1, 496},
      {"smaller than declared", 300, 496, 1, 496},
      {"one pixel", 1, 416, 2, 416},
      {"the declared side", 496, 496, 1, 496},
      {"a tile", 1024, 496, 1, 1024},
      {"a tile at scale 2", 1024, 496, 2, 1024},
      {"the longest side at scale 1", 8192, 496, 1, 8192},
      {"beyond it", 8193, 496, 1, 496},
      {"the longest side at scale 2", 4096, 496, 2, 4096},
      {"beyond it at scale 2", 4097, 496, 2, 496},
      {"beyond any screen at scale 10", 820, 416, 10, 416},
      {"the most there is", kMax, 496, 1, 496},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UsableSide(c.configured, c.declared, c.scale), c.taken) << c.name;
  }
}

}  // namespace
}  // namespace veskaro::wayland
