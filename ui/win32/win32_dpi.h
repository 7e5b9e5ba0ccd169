#pragma once

#include <windows.h>

#include "ui/scale.h"

namespace veskaro::win32 {

// The DPI of a window and the metrics that go with it. Windows 10 1607 and
// later give them per window; the calls are looked up when the program
// starts, so that older Windows, with one DPI for the whole screen, still
// runs the program.
class Dpi {
 public:
  Dpi() noexcept;

  // The screen's DPI: what a new window gets unless its monitor differs.
  Scale ForScreen() const noexcept;
  // The DPI that `window` is drawn at; the screen's where Windows has no
  // per-window DPI.
  Scale ForWindow(HWND window) const noexcept;
  // GetSystemMetrics(index) as it is at `scale`.
  int Metric(int index, const Scale& scale) const noexcept;
  // The outer rectangle of a window with `client` as its client area.
  RECT Outer(const RECT& client, DWORD style, DWORD exStyle,
             const Scale& scale) const noexcept;

 private:
  using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
  using GetSystemMetricsForDpiCall = int(WINAPI*)(int, UINT);
  using AdjustWindowRectExForDpiCall = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

  GetDpiForWindowCall getDpiForWindow_ = nullptr;
  GetSystemMetricsForDpiCall getSystemMetricsForDpi_ = nullptr;
  AdjustWindowRectExForDpiCall adjustWindowRectExForDpi_ = nullptr;
};

}  // namespace veskaro::win32
