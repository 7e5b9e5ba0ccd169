#include <cstdio>
#include <vector>

#include "app/lifecycle.h"
#include "app/platform_choice.h"
#include "recorder/malloc_heap.h"
#ifdef VESKARO_BACKEND_X11
#include "ui/x11/x11_platform.h"
#endif

// The command line is ignored.
int main() {
  // The backends built in, in the order they are tried.
  const std::vector<veskaro::PlatformFactory> backends{
#ifdef VESKARO_BACKEND_X11
      veskaro::CreateX11Platform,
#endif
  };
  veskaro::PlatformStart start = veskaro::ChoosePlatform(backends);
  if (!start.platform) {
    std::fprintf(stderr, "%s", start.failure.c_str());
    return 1;
  }
  veskaro::MallocHeap heap;
  return veskaro::RunProgram(*start.platform, heap);
}
