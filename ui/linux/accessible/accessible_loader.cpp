/*
 * Finds the accessibility module's shared library, either beside the program or in a folder
 * relative to it, and opens it. It then resolves the six entry points into the module's function
 * pointers. Load yields null unless the library opens and every symbol is found, and the
 * destructor closes the handle.
 */
#include "ui/linux/accessible/accessible_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "ui/posix/posix_program_folder.h"

namespace veskaro::accessible {

namespace {

void* OpenModule() {
  const std::string folder = ProgramFolder();
  // Without the program's own folder no path can be built, so accessibility stays off.
  if (folder.empty()) return nullptr;
  // GLib's types can never be unregistered: the module stays once loaded.
  constexpr int kFlags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
  // The folder beside the program is tried first, then the configured subfolder; the first library
  // that opens is used.
  for (const char* place : {"", VESKARO_ACCESSIBLE_FROM_PROGRAM "/"}) {
    const std::string path = folder + place + VESKARO_ACCESSIBLE_MODULE;
    // An unreadable or missing file is skipped before dlopen is tried.
    if (access(path.c_str(), R_OK) != 0) continue;
    if (void* handle = dlopen(path.c_str(), kFlags)) return handle;
    // Calling dlerror clears the pending error text so that it does not linger into a later dl
    // call.
    dlerror();  // a missing library: silently not accessible
  }
  return nullptr;
}

template <typename Function>
bool Find(void* handle, const char* name, Function& function) {
  // The symbol's address is cast to the exact function pointer type that the module's C interface
  // declares.
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

}  // namespace

std::unique_ptr<AccessibleModule> AccessibleModule::Load() {
  void* handle = OpenModule();
  if (handle == nullptr) return nullptr;
  std::unique_ptr<AccessibleModule> module(new AccessibleModule(handle));
  // If any symbol is missing, the module object is destroyed here, which closes the handle.
  if (!module->Bind()) return nullptr;
  return module;
}

AccessibleModule::~AccessibleModule() { dlclose(handle_); }

bool AccessibleModule::Bind() {
  // The && chain stops at the first missing symbol, leaving the rest unbound.
  return Find(handle_, "veskaro_accessible_open", open) &&
         Find(handle_, "veskaro_accessible_prepare", prepare) &&
         Find(handle_, "veskaro_accessible_dispatch", dispatch) &&
         Find(handle_, "veskaro_accessible_show", show) &&
         Find(handle_, "veskaro_accessible_hand_key", handKey) &&
         Find(handle_, "veskaro_accessible_close", close);
}

}  // namespace veskaro::accessible
