/*
 * Finds the Wayland backend's module beside the program, opens it and runs its one entry, which
 * fills the PlatformStart. Any failure comes back as a PlatformStart with no platform and a
 * message naming the module and the cause.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "ui/posix/posix_program_folder.h"
#include "ui/wayland/wayland_module.h"
#include "ui/wayland/wayland_platform.h"
#include "ui/wayland/wayland_socket.h"

namespace veskaro {

namespace {

struct ModuleCloser {
  void operator()(void* handle) const noexcept { dlclose(handle); }
};
using ModuleOwner = std::unique_ptr<void, ModuleCloser>;

// Beside the program in the build folder, or in its library folder once
// installed. The platform's code stays loaded after the handle goes, since
// the platform outlives it.
ModuleOwner OpenModule(std::string& error) {
  const std::string folder = ProgramFolder();
  error = "no program folder";
  // The first readable file decides: if it fails to open, the error is dlerror's and the other
  // place is not tried.
  for (const char* place : {"", VESKARO_WAYLAND_FROM_PROGRAM "/"}) {
    const std::string path = folder + place + VESKARO_WAYLAND_MODULE;
    if (folder.empty() || access(path.c_str(), R_OK) != 0) continue;
    // RTLD_NOW resolves every symbol now, so a symbol the system's libraries lack fails here
    // rather than mid-run.
    if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
      return ModuleOwner(handle);
    }
    error = dlerror();
    return nullptr;
  }
  if (!folder.empty()) error = "not found beside " + folder;
  return nullptr;
}

}  // namespace

bool WaylandCompositorPresent(std::string& absence) {
  return wayland::CompositorListening(absence);
}

PlatformStart CreateWaylandPlatform(const WaylandSwitches& switches) {
  std::string error;
  const ModuleOwner module = OpenModule(error);
  auto start = module ? reinterpret_cast<wayland::ModuleEntry>(
                            dlsym(module.get(), wayland::kModuleEntry))
                      : nullptr;
  if (start == nullptr) {
    if (module) error = "no entry " + std::string(wayland::kModuleEntry);
    return {nullptr, "veskaro: cannot load the Wayland backend " VESKARO_WAYLAND_MODULE
                     " (" +
                         error + ")\n"};
  }
  // The module's handle is closed as this returns, after start has filled started.
  PlatformStart started;
  start(&started, &switches);
  return started;
}

}  // namespace veskaro
