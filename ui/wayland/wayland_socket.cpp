#include "ui/wayland/wayland_socket.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

namespace veskaro::wayland {

std::optional<std::string> CompositorSocket(const EnvironmentLookup& lookup) {
  if (const char* inherited = lookup("WAYLAND_SOCKET")) {
    if (*inherited != '\0') return std::string();
  }
  const char* set = lookup("WAYLAND_DISPLAY");
  const std::string_view name = set != nullptr ? set : "wayland-0";
  if (name.empty()) return std::nullopt;
  if (name.front() == '/') return std::string(name);
  const char* runtime = lookup("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime != '/') return std::nullopt;
  return std::string(runtime) + "/" + std::string(name);
}

bool CompositorListening() {
  const std::optional<std::string> place =
      CompositorSocket([](const char* name) { return std::getenv(name); });
  if (!place) return false;
  if (place->empty()) return true;
  struct stat status {};
  return stat(place->c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

}  // namespace veskaro::wayland
