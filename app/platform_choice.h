#pragma once

#include <span>

#include "ui/platform.h"

namespace veskaro {

// One backend's factory, as the entry point lists those built in.
using PlatformFactory = PlatformStart (*)();

// The first of `backends` whose windowing layer starts, tried in order. When
// none does, no platform, and the reasons of every one in the same order.
PlatformStart ChoosePlatform(std::span<const PlatformFactory> backends);

}  // namespace veskaro
