#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/lifecycle.h"
#include "app/platform_choice.h"
#include "app/test_hooks.h"
#include "recorder/malloc_heap.h"
#ifdef VESKARO_BACKEND_X11
#include "ui/x11/x11_platform.h"
#endif
#ifdef VESKARO_BACKEND_WAYLAND
#include "ui/wayland/wayland_platform.h"
#endif

// The command line is ignored.
int main() {
  // The backends built in, in the order they are tried: a compositor that
  // is there first, as a Wayland session runs X programs through XWayland.
  const std::vector<veskaro::NamedBackend> backends{
#ifdef VESKARO_BACKEND_WAYLAND
      {"wayland",
       [] {
         return veskaro::CreateWaylandPlatform(
             {.ownFrame = veskaro::test_hooks::DrawsOwnFrame()});
       },
       veskaro::WaylandCompositorPresent},
#endif
#ifdef VESKARO_BACKEND_X11
      {"x11", veskaro::CreateX11Platform},
#endif
  };
  veskaro::PlatformStart start =
      veskaro::ChooseNamedPlatform(backends, std::getenv("VESKARO_BACKEND"));
  if (!start.platform) {
    std::fprintf(stderr, "%s", start.failure.c_str());
    return veskaro::kLostWindowSystemExitCode;
  }
  veskaro::MallocHeap heap;
  return veskaro::RunProgram(*start.platform, heap);
}
