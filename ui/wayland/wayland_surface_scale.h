#pragma once

#include <cstdint>
#include <optional>

#include "ui/scale.h"

// The Wayland surface's scale as the program takes it, free of the
// protocol's types so that it is tested alone.
namespace veskaro::wayland {

// wp_fractional_scale_v1's preferred scale, in 120ths, as the program's
// scale; none when it is absurd (zero, or above ten). 120ths that are a
// multiple of 5 (1.25, 1.5, …) are exact in DPI 1024ths; the others round
// up, so that a size under 800 logical pixels scales as the compositor's
// own rounding of the exact fraction does.
constexpr std::optional<Scale> FractionalScale(std::uint32_t preferred120) {
  if (preferred120 == 0 || preferred120 > 10 * 120) return std::nullopt;
  const std::int64_t num = Scale::kBaseDpi * 1024 * std::int64_t{preferred120};
  return Scale::FromDpi1024((num + 119) / 120);
}

// The compositor's preferred fractional scale where it gave a usable one,
// else the integer scale of the outputs the surface is on.
constexpr Scale SurfaceScale(std::optional<std::uint32_t> preferred120,
                             int integerScale) {
  if (preferred120) {
    if (const auto fractional = FractionalScale(*preferred120)) return *fractional;
  }
  return Scale::FromDpi(Scale::kBaseDpi * integerScale);
}

// The smallest integer scale at or above `scale`: the buffer scale of
// pictures that have no viewport, such as the pointer's.
constexpr int CeilingScale(const Scale& scale) {
  const std::int64_t unit = Scale::kBaseDpi * 1024;
  return static_cast<int>((scale.dpi1024() + unit - 1) / unit);
}

// A window's scales: the compositor's for its surface, the desktop's text
// factor, and the program's from both. The surface is the program's
// logical size times the text factor; its buffer, that times the output's.
struct WindowScales {
  Scale output, text;
  constexpr Scale total() const { return Scale::Product(output, text); }
  friend constexpr bool operator==(const WindowScales&, const WindowScales&) = default;
};

namespace detail {
constexpr std::int32_t FloorDiv(std::int64_t n, std::int64_t d) {
  const std::int64_t q = n / d;
  return static_cast<std::int32_t>(q * d > n ? q - 1 : q);
}
}  // namespace detail

// A position in the surface's pixels, in wl_fixed_t's 256ths, belongs to
// the whole logical pixel of the program's that holds it: at a text factor
// of 1.5 a surface pixel is two thirds of one.
constexpr std::int32_t PixelOf(std::int32_t fixed256, const Scale& text = Scale{}) {
  return detail::FloorDiv(std::int64_t{fixed256} * Scale::kBaseDpi * 1024,
                          std::int64_t{256} * text.dpi1024());
}

// The same position's device pixel in a buffer at the output's `scale`.
constexpr std::int32_t DevicePixelOf(std::int32_t fixed256, const Scale& output) {
  return detail::FloorDiv(std::int64_t{fixed256} * output.dpi1024(),
                          std::int64_t{256} * Scale::kBaseDpi * 1024);
}

}  // namespace veskaro::wayland
