#pragma once

#include <cstdint>

#include "ui/window_description.h"

namespace veskaro {

// The desktop's scale: how many device pixels make one of the program's
// logical pixels. Held as DPI in 1024ths, the unit XSETTINGS publishes, so
// that fractional settings convert without floating point.
class Scale {
 public:
  static constexpr std::int64_t kBaseDpi = 96;
  static constexpr std::int64_t kMaxDpi = 960;

  constexpr Scale() = default;

  // The scale of a desktop at `dpi1024` / 1024 DPI. A setting that is zero,
  // negative or above ten times the base is taken as no setting at all.
  static constexpr Scale FromDpi1024(std::int64_t dpi1024) {
    Scale s;
    if (dpi1024 > 0 && dpi1024 <= kMaxDpi * 1024) s.dpi1024_ = dpi1024;
    return s;
  }
  static constexpr Scale FromDpi(std::int64_t dpi) {
    return dpi > 0 && dpi <= kMaxDpi ? FromDpi1024(dpi * 1024) : Scale{};
  }

  // Both scales at once, as the output's scale and the desktop's text
  // factor make the window's; at most the largest scale.
  static constexpr Scale Product(const Scale& a, const Scale& b) {
    const std::int64_t product = (a.dpi1024_ * b.dpi1024_ + kUnit / 2) / kUnit;
    return FromDpi1024(product < 1                ? 1
                       : product > kMaxDpi * 1024 ? kMaxDpi * 1024
                                                  : product);
  }

  constexpr std::int64_t dpi1024() const { return dpi1024_; }
  constexpr bool IsBase() const { return dpi1024_ == kBaseDpi * 1024; }
  constexpr double factor() const {
    return static_cast<double>(dpi1024_) / static_cast<double>(kBaseDpi * 1024);
  }

  // round(logical × s), halves away from zero.
  constexpr std::int32_t ToDevice(std::int32_t logical) const {
    const std::int64_t n = std::int64_t{logical} * dpi1024_;
    const std::int64_t half = kUnit / 2;
    return static_cast<std::int32_t>(n >= 0 ? (n + half) / kUnit
                                            : -((-n + half) / kUnit));
  }
  constexpr Rect ToDevice(const Rect& r) const {
    return {ToDevice(r.left), ToDevice(r.top), ToDevice(r.width), ToDevice(r.height)};
  }

  // The logical pixel whose scaled span [ToDevice(n), ToDevice(n + 1)) holds
  // the device pixel, so that a point drawn at n is read back as n: the
  // largest n with n × s < device + ½.
  constexpr std::int32_t ToLogical(std::int32_t device) const {
    const std::int64_t n = (2 * std::int64_t{device} + 1) * kUnit - 1;
    const std::int64_t d = 2 * dpi1024_;
    const std::int64_t q = n / d;
    return static_cast<std::int32_t>(q * d > n ? q - 1 : q);
  }

  friend constexpr bool operator==(const Scale&, const Scale&) = default;

 private:
  static constexpr std::int64_t kUnit = kBaseDpi * 1024;
  std::int64_t dpi1024_ = kBaseDpi * 1024;
};

}  // namespace veskaro
