#pragma once

#include <span>
#include <string>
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
  // When it is not, `absence` may say why, a line to give if no backend
  // starts, in its place among the others' reasons.
  bool (*present)(std::string& absence) = nullptr;
};

// With `forced` (VESKARO_BACKEND, in the manner of GDK_BACKEND) naming a
// backend built in, that one alone; unset or empty, those whose server is
// present, in order, and when none starts, the reasons of those tried and
// of those absent in order; when none is present, all of them, each with
// its reason; naming none, no platform and which names there are.
PlatformStart ChooseNamedPlatform(std::span<const NamedBackend> backends,
                                  const char* forced);

}  // namespace veskaro
