#pragma once

#include <span>
#include <string_view>

#include "ui/platform.h"

namespace veskaro {

// One backend's factory, as the entry point lists those built in.
using PlatformFactory = PlatformStart (*)();

// The first of `backends` whose windowing layer starts, tried in order. When
// none does, no platform, and the reasons of every one in the same order.
PlatformStart ChoosePlatform(std::span<const PlatformFactory> backends);

// A backend built in, by the name the environment may force it by.
struct NamedBackend {
  std::string_view name;
  PlatformFactory start;
  // Whether its server is there to ask when none is forced; null: always.
  bool (*present)() = nullptr;
};

// With `forced` (VESKARO_BACKEND, in the manner of GDK_BACKEND) naming a
// backend built in, that one alone; unset or empty, those whose server is
// present, in order, or all of them when none is; naming none, no platform
// and which names there are.
PlatformStart ChooseNamedPlatform(std::span<const NamedBackend> backends,
                                  const char* forced);

}  // namespace veskaro
