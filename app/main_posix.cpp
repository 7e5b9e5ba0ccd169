#include "app/lifecycle.h"
#include "recorder/malloc_heap.h"
#include "ui/platform.h"

// The command line is ignored.
int main() {
  const std::unique_ptr<veskaro::Platform> platform = veskaro::CreatePlatform();
  if (!platform) return 1;
  veskaro::MallocHeap heap;
  return veskaro::RunProgram(*platform, heap);
}
