/*
 * Looks up three per-window DPI functions in USER32 once, at construction, and answers each query
 * with them where found, or with the older screen-wide call otherwise. ForScreen reads the
 * screen's vertical DPI; ForWindow, Metric and Outer each test their pointer before calling.
 */
#include "ui/win32/win32_dpi.h"

namespace veskaro::win32 {

namespace {

// GetProcAddress's untyped result as the call it names; through void(*)()
// so that the compiler takes the change of signature as intended.
template <class Call>
Call Find(HMODULE module, const char* name) {
  const FARPROC found = module ? GetProcAddress(module, name) : nullptr;
  // A missing module or export gives a null pointer, which is what each caller tests before
  // calling.
  return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(found));
}

// Integer division drops any fraction: a dpi1024() of 147456 gives 144.
UINT Whole(const Scale& scale) { return static_cast<UINT>(scale.dpi1024() / 1024); }

}  // namespace

Dpi::Dpi() noexcept {
  // USER32 is loaded already: the program imports it.
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  getDpiForWindow_ = Find<GetDpiForWindowCall>(user32, "GetDpiForWindow");
  getSystemMetricsForDpi_ =
      Find<GetSystemMetricsForDpiCall>(user32, "GetSystemMetricsForDpi");
  adjustWindowRectExForDpi_ =
      Find<AdjustWindowRectExForDpiCall>(user32, "AdjustWindowRectExForDpi");
}

Scale Dpi::ForScreen() const noexcept {
  const HDC screen = GetDC(nullptr);
  // When GetDC fails, a DPI of 0 goes on to Scale::FromDpi.
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return Scale::FromDpi(dpi);
}

Scale Dpi::ForWindow(HWND window) const noexcept {
  if (getDpiForWindow_ == nullptr) return ForScreen();
  return Scale::FromDpi(getDpiForWindow_(window));
}

int Dpi::Metric(int index, const Scale& scale) const noexcept {
  if (getSystemMetricsForDpi_ == nullptr) return GetSystemMetrics(index);
  return getSystemMetricsForDpi_(index, Whole(scale));
}

RECT Dpi::Outer(const RECT& client, DWORD style, DWORD exStyle,
                const Scale& scale) const noexcept {
  RECT outer = client;
  if (adjustWindowRectExForDpi_ != nullptr) {
    adjustWindowRectExForDpi_(&outer, style, FALSE, exStyle, Whole(scale));
  } else {
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  }
  return outer;
}

}  // namespace veskaro::win32
