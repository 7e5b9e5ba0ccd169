/*
 * Sets and clears the pen service's property on one window.
 */
#include "ui/win32/win32_tablet_gestures.h"

namespace veskaro::win32 {

namespace {

constexpr const wchar_t* kPenServiceProperty = L"MicrosoftTabletPenServiceProperty";

}  // namespace

void TabletGesturesOff::Apply(HWND window) noexcept {
  // Any window set earlier loses its property and its atom reference first.
  Remove();
  atom_ = GlobalAddAtomW(kPenServiceProperty);
  if (atom_ == 0) return;
  // When the property cannot be set, the atom's reference is returned at once and window_ stays
  // null, so Remove skips RemovePropW.
  if (!SetPropW(window, MAKEINTATOM(atom_),
                reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(kTabletGesturesOff)))) {
    GlobalDeleteAtom(atom_);
    atom_ = 0;
    return;
  }
  window_ = window;
}

void TabletGesturesOff::Remove() noexcept {
  if (window_ != nullptr) RemovePropW(window_, MAKEINTATOM(atom_));
  if (atom_ != 0) GlobalDeleteAtom(atom_);
  window_ = nullptr;
  atom_ = 0;
}

}  // namespace veskaro::win32
