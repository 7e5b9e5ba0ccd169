#include "app/platform_choice.h"

#include <utility>
#include <vector>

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
  std::vector<PlatformFactory> chosen;
  std::string names;
  for (const NamedBackend& b : backends) {
    const bool unforced = b.present == nullptr || b.present();
    if (name.empty() ? unforced : b.name == name) chosen.push_back(b.start);
    names += names.empty() ? "" : ", ";
    names += b.name;
  }
  if (!name.empty() && chosen.empty()) {
    return {nullptr, "veskaro: VESKARO_BACKEND=\"" + std::string(name) +
                         "\" names no backend built in (" + names + ")\n"};
  }
  // No server present (a build without X11, which is always tried): each
  // one tried says why it cannot start, rather than nothing being tried.
  if (chosen.empty()) {
    for (const NamedBackend& b : backends) chosen.push_back(b.start);
  }
  return ChoosePlatform(chosen);
}

}  // namespace veskaro
