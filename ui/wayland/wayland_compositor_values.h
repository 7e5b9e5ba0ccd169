#pragma once

#include <cstdint>

// What the program takes of the values a compositor sends, whatever they
// are: nothing it sends makes the window absurd.
namespace veskaro::wayland {

// An output's scale as the program takes it: an absurd one counts as 1.
constexpr int UsableScale(std::int32_t scale) {
  return scale >= 1 && scale <= 10 ? scale : 1;
}

// The longest side of a window's picture, device pixels: longer than any
// screen's.
inline constexpr int kLongestSide = 8192;

// One side of the window in logical pixels, for the side a configure asks
// for at integer `scale` (a usable one): the declared side where it leaves
// the choice to the program (0), asks for less or for more than any screen
// shows; else the side asked for, beyond the content's declared size.
constexpr int UsableSide(std::int32_t configured, int declared, int scale) {
  return configured <= declared || configured > kLongestSide / scale ? declared
                                                                     : configured;
}

}  // namespace veskaro::wayland
