#pragma once

#include <windows.h>

namespace veskaro::win32 {

// The system's pen and touch gestures that delay or take over the start of
// a stroke: press-and-hold (a held finger or pen becomes a right click, and
// every press waits to be told from one), flicks, and the ripples at a pen's
// tap and barrel button. Values of tpcshrd.h, which would bring COM with it.
inline constexpr UINT kQuerySystemGestureStatus = 0x02CC;  // WM_TABLET_QUERY...
inline constexpr DWORD kTabletGesturesOff = 0x00000001     // PRESSANDHOLD
                                            | 0x00000008   // PENTAPFEEDBACK
                                            | 0x00000010   // PENBARRELFEEDBACK
                                            | 0x00010000;  // FLICKS

// The pen service's property, which it reads before it asks the window,
// holding kTabletGesturesOff on one window. The window's property list must
// be empty of it before the window goes, and the atom the property is named
// by is counted across the whole desktop: Remove gives both back.
class TabletGesturesOff {
 public:
  TabletGesturesOff() noexcept = default;
  TabletGesturesOff(const TabletGesturesOff&) = delete;
  TabletGesturesOff& operator=(const TabletGesturesOff&) = delete;
  ~TabletGesturesOff() { Remove(); }

  void Apply(HWND window) noexcept;
  void Remove() noexcept;

 private:
  HWND window_ = nullptr;
  ATOM atom_ = 0;
};

}  // namespace veskaro::win32
