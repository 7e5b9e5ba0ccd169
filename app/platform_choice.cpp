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

}  // namespace veskaro
