// The Windows entry point: the process heap and the windowing layer.
#include <windows.h>

#include "app/lifecycle.h"
#include "recorder/process_heap.h"
#include "ui/platform.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  veskaro::ProcessHeap heap;
  const std::unique_ptr<veskaro::Platform> platform = veskaro::CreatePlatform();
  const int code = veskaro::RunProgram(*platform, heap);
  platform->ExitProcess(code);
  return code;  // not reached: the platform ends the process
}
