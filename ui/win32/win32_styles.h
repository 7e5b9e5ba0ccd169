#pragma once

#include <windows.h>

#include "ui/window_description.h"

namespace veskaro::win32 {

// The window styles that the declared settings give, apart from the windows
// that carry them, so that each bit can be checked against its setting.

inline DWORD MainWindowStyle(const WindowSettings& s) {
  DWORD style = WS_OVERLAPPED | WS_CLIPCHILDREN;
  if (s.controlBox) style |= WS_CAPTION | WS_SYSMENU;
  if (s.minimizeBox) style |= WS_MINIMIZEBOX;
  if (s.maximizeBox) style |= WS_MAXIMIZEBOX;
  if (!s.fixedBorder) style |= WS_THICKFRAME;
  if (!s.enabled) style |= WS_DISABLED;
  return style;
}

// A tool window has no taskbar button; it also takes a smaller caption,
// which the frame size accounts for since it reads this style.
inline DWORD MainWindowExStyle(const WindowSettings& s) {
  DWORD style = 0;
  if (s.alwaysOnTop) style |= WS_EX_TOPMOST;
  if (!s.showInTaskbar) style |= WS_EX_TOOLWINDOW;
  return style;
}

inline DWORD ButtonStyle(const ControlEntry& entry, const ButtonSettings& b) {
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  style |= b.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  if (b.centredHorizontally) style |= BS_CENTER;
  if (b.centredVertically) style |= BS_VCENTER;
  if (b.multiline) style |= BS_MULTILINE;
  if (entry.tabStop) style |= WS_TABSTOP;
  return style;
}

// A window that is not movable refuses the Move command, which dragging
// the caption sends as well as the system menu; the menu loses its entry.
inline bool RefusesSystemCommand(const WindowSettings& s, WPARAM command) {
  return !s.movable && (command & 0xFFF0) == SC_MOVE;
}

}  // namespace veskaro::win32
