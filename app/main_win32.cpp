// The Windows entry point: the process heap and the windowing layer.
#include <windows.h>

#include "app/lifecycle.h"
#include "ui/win32/win32_platform.h"
#include "ui/win32/win32_process_heap.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  veskaro::win32::ProcessHeap heap;
  const veskaro::PlatformStart start = veskaro::CreateWin32Platform();
  const int code = veskaro::RunProgram(*start.platform, heap);
  start.platform->ExitProcess(code);
  return code;  // not reached: the platform ends the process
}
