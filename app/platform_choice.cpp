#include "app/platform_choice.h"

#include <utility>

namespace veskaro {

PlatformStart ChoosePlatform(std::span<const PlatformFactory> backends) {
  std::string reasons;
  for (const PlatformFactory start : backends) {
    PlatformStart started = start();
    if (started.platform) return started;
    reasons += started.failure;
  }
  if (backends.empty()) reasons = "veskaro: built without a window system\n";
  return {nullptr, std::move(reasons)};
}

PlatformStart ChooseNamedPlatform(std::span<const NamedBackend> backends,
                                  const char* forced) {
  const std::string_view name = forced != nullptr ? forced : "";
  std::string names;
  for (const NamedBackend& b : backends) {
    if (!name.empty() && b.name == name) return ChoosePlatform({&b.start, 1});
    names += names.empty() ? "" : ", ";
    names += b.name;
  }
  if (!name.empty()) {
    return {nullptr, "veskaro: VESKARO_BACKEND=\"" + std::string(name) +
                         "\" names no backend built in (" + names + ")\n"};
  }
  if (backends.empty()) return ChoosePlatform({});
  std::string reasons;
  for (const NamedBackend& b : backends) {
    std::string absence;
    if (b.present != nullptr && !b.present(absence)) {
      reasons += absence;
      continue;
    }
    PlatformStart started = ChoosePlatform({&b.start, 1});
    if (started.platform) return started;
    reasons += started.failure;
  }
  return {nullptr, std::move(reasons)};
}

}  // namespace veskaro
