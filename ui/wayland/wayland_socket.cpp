/*
 * Works out from the environment where a Wayland client would connect, then checks with a stat,
 * without connecting, that a socket is there. CompositorSocket finds the place, AbsenceLine turns
 * a place without a socket into an error line, and CompositorListening runs both against the real
 * environment through getenv.
 */
#include "ui/wayland/wayland_socket.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

namespace veskaro::wayland {

std::optional<std::string> CompositorSocket(const EnvironmentLookup& lookup) {
  if (const char* inherited = lookup("WAYLAND_SOCKET")) {
    // A WAYLAND_SOCKET that is set but empty is skipped, and the search goes on to
    // WAYLAND_DISPLAY.
    if (*inherited != '\0') return std::string();
  }
  const char* set = lookup("WAYLAND_DISPLAY");
  const std::string_view name = set != nullptr ? set : "wayland-0";
  if (name.empty()) return std::nullopt;
  if (name.front() == '/') return std::string(name);
  const char* runtime = lookup("XDG_RUNTIME_DIR");
  // A relative runtime directory counts as none: "run" gives no place, while "/run/user/5" with
  // "wayland-1" gives "/run/user/5/wayland-1".
  if (runtime == nullptr || *runtime != '/') return std::nullopt;
  return std::string(runtime) + "/" + std::string(name);
}

std::string AbsenceLine(const EnvironmentLookup& lookup,
                        const std::optional<std::string>& place) {
  const char* named = lookup("WAYLAND_DISPLAY");
  if (named == nullptr || *named == '\0') return {};
  if (!place) {
    return "veskaro: no Wayland compositor \"" + std::string(named) +
           "\" (WAYLAND_DISPLAY) without an absolute XDG_RUNTIME_DIR to find it in\n";
  }
  return "veskaro: no Wayland compositor at \"" + *place + "\" (WAYLAND_DISPLAY)\n";
}

bool CompositorListening(std::string& absence) {
  const EnvironmentLookup lookup = [](const char* name) { return std::getenv(name); };
  const std::optional<std::string> place = CompositorSocket(lookup);
  struct stat status {};
  // The empty place stands for the inherited socket, which has no file to stat.
  if (place && (place->empty() ||
                (stat(place->c_str(), &status) == 0 && S_ISSOCK(status.st_mode)))) {
    return true;
  }
  absence = AbsenceLine(lookup, place);
  return false;
}

}  // namespace veskaro::wayland
