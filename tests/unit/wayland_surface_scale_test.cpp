// The Wayland surface's scale: the compositor's fractional one in 120ths,
// the integer one where there is none, and pointer positions with fractions.
#include "ui/wayland/wayland_surface_scale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace veskaro::wayland {
namespace {

struct PreferredCase {
  std::optional<std::uint32_t> preferred120;
  int integerScale;
  std::int64_t dpi1024;
};

TEST(WaylandSurfaceScaleTest, PreferredScaleIn120thsElseTheIntegerOne) {
  const PreferredCase cases[] = {
      {120, 1, 96 * 1024},    // 1
      {150, 1, 120 * 1024},   // 1.25
      {180, 1, 144 * 1024},   // 1.5
      {210, 2, 168 * 1024},   // 1.75, not the outputs' 2
      {240, 1, 192 * 1024},   // 2, above the outputs' 1
      {1200, 1, 960 * 1024},  // ten, the largest taken
      {121, 1, 99124},        // 98304 × 121 / 120 = 99123.2, rounded up
      {1, 1, 820},            // 819.2
      {0, 2, 192 * 1024},     // absurd: the outputs' integer scale
      {1201, 3, 288 * 1024},
      {0xFFFFFFFF, 1, 96 * 1024},
      {std::nullopt, 2, 192 * 1024},  // no fractional scale offered or sent
      {std::nullopt, 1, 96 * 1024},
  };
  for (const PreferredCase& c : cases) {
    EXPECT_EQ(SurfaceScale(c.preferred120, c.integerScale).dpi1024(), c.dpi1024)
        << c.preferred120.value_or(0) << "/120 over integer " << c.integerScale;
  }
}

// The buffer is round(logical × n / 120) device pixels, as the compositor
// rounds the exact fraction, for every window size the program can have.
TEST(WaylandSurfaceScaleTest, DeviceSizesAreTheExactFractionRounded) {
  for (std::uint32_t n = 1; n <= 10 * 120; ++n) {
    const Scale s = *FractionalScale(n);
    for (std::int32_t logical = 0; logical < 800; ++logical) {
      const std::int64_t twice = 2 * std::int64_t{logical} * n;  // 240ths
      const std::int64_t rounded = (twice + 120) / 240;
      ASSERT_EQ(s.ToDevice(logical), rounded) << n << "/120, " << logical;
    }
  }
  EXPECT_EQ(FractionalScale(150)->ToDevice(448), 560);
  EXPECT_EQ(FractionalScale(180)->ToDevice(336), 504);
}

TEST(WaylandSurfaceScaleTest, PointerPicturesTakeTheIntegerScaleAtOrAbove) {
  const std::pair<std::uint32_t, int> cases[] = {{120, 1}, {121, 2}, {150, 2},  {180, 2},
                                                 {240, 2}, {241, 3}, {1200, 10}};
  for (const auto& [n, ceiling] : cases) {
    EXPECT_EQ(CeilingScale(*FractionalScale(n)), ceiling) << n << "/120";
  }
}

// A position with a fraction is the logical pixel holding it; drawn back at
// that pixel's device place it lands where the pointer is, give or take the
// half device pixel of rounding, across the pixel's whole span.
TEST(WaylandSurfaceScaleTest, FractionalPositionsFallInTheirPixelsDeviceSpan) {
  for (const std::uint32_t n : {150u, 180u, 210u}) {
    const Scale s = *FractionalScale(n);
    for (std::int32_t fixed = 0; fixed < 200 * 256; ++fixed) {
      const std::int32_t pixel = PixelOf(fixed);
      ASSERT_EQ(pixel, fixed / 256);
      const double device = fixed / 256.0 * n / 120.0;
      ASSERT_LE(s.ToDevice(pixel), device + 0.5) << n << "/120, " << fixed;
      ASSERT_LT(device, s.ToDevice(pixel + 1) + 0.5) << n << "/120, " << fixed;
    }
  }
  // The halves the tests' pointer moves to, at 1.5: 10.5 is device 15.75,
  // in device pixel 15, where logical pixel 10 starts.
  EXPECT_EQ(PixelOf(10 * 256 + 128), 10);
  EXPECT_EQ(FractionalScale(180)->ToDevice(10), 15);
  EXPECT_EQ(PixelOf(-128), -1);
}

// With a text factor the surface is larger than the program's logical
// size: a surface position is the program's pixel whose span at the
// window's whole scale holds the device pixel under it, so that the pen
// draws where the pointer is.
TEST(WaylandSurfaceScaleTest, AtATextFactorPositionsShrinkToTheProgramsPixels) {
  const auto factor = [](double f) {
    return Scale::FromDpi1024(static_cast<std::int64_t>(f * 96 * 1024));
  };
  for (const double text : {1.0, 1.25, 1.5, 2.0}) {
    for (const int output : {1, 2}) {
      const WindowScales scales{Scale::FromDpi(96 * output), factor(text)};
      for (std::int32_t fixed = 0; fixed < 100 * 256; fixed += 7) {
        const std::int32_t pixel = PixelOf(fixed, scales.text);
        ASSERT_EQ(pixel, static_cast<std::int32_t>(std::floor(fixed / 256.0 / text)))
            << text << " at " << fixed;
        const std::int32_t device = DevicePixelOf(fixed, scales.output);
        ASSERT_EQ(device, fixed * output / 256);
        ASSERT_LE(scales.total().ToDevice(pixel), device + 1) << text << " at " << fixed;
        ASSERT_GE(scales.total().ToDevice(pixel + 1), device) << text << " at " << fixed;
      }
    }
  }
  EXPECT_EQ(PixelOf(-1, factor(1.5)), -1);
  EXPECT_EQ(PixelOf(150 * 256, factor(1.5)), 100);
  EXPECT_EQ(DevicePixelOf(10 * 256 + 128, *FractionalScale(180)), 15);
}

}  // namespace
}  // namespace veskaro::wayland
