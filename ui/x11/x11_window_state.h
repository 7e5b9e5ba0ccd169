#pragma once

#include <vector>

#include "ui/window_description.h"

namespace veskaro::x11 {

// The atoms of the two _NET_WM_STATE values that the settings ask for, as
// the X11 backend interned them.
struct WindowStateAtoms {
  long skipTaskbar, above;
};

// The window's initial _NET_WM_STATE: no taskbar button unless it is to
// show in the taskbar, above other windows when always on top. Empty at the
// declared settings, so that nothing is sent.
inline std::vector<long> InitialWindowState(const WindowSettings& w,
                                            const WindowStateAtoms& atoms) {
  std::vector<long> state;
  if (!w.showInTaskbar) state.push_back(atoms.skipTaskbar);
  if (w.alwaysOnTop) state.push_back(atoms.above);
  return state;
}

}  // namespace veskaro::x11
