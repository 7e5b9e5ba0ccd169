#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/event_dispatcher.h"
#include "ui/scale.h"
#include "ui/win32/win32_gdi.h"
#include "ui/win32/win32_handles.h"
#include "ui/win32/win32_tablet_gestures.h"
#include "ui/window_description.h"

namespace veskaro::win32 {

// 画板1: a child window that keeps an off-screen picture of its whole client
// area and paints every line and every clearing into both. Its callers speak
// in logical pixels; the window, the picture, the pen and the pointer are in
// device pixels at the canvas's scale.
class Canvas {
 public:
  // Makes the pen, before the window exists.
  Canvas(const CanvasSettings& settings, PointerShape pointer) noexcept;

  // At `rect` of the parent's client area, in logical pixels, at `scale`.
  bool Create(HINSTANCE instance, const wchar_t* className, HWND parent, const Rect& rect,
              int id, const Scale& scale) noexcept;
  // The declared pointer shown over the canvas: the pointing hand at the
  // size for the scale, or nothing of its own for the arrow.
  void LoadPointer(HINSTANCE instance) noexcept;
  // Moves to the new scale: pen, place and size, and a picture holding the
  // old drawing stretched to the new size.
  void Rescale(HINSTANCE instance, const Rect& rect, const Scale& scale) noexcept;

  void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void Clear();
  // A pointer message's position, in logical pixels of the canvas.
  PointerArgs PointerAt(LPARAM position, std::int32_t keys) const noexcept;

  HWND window() const noexcept { return window_.get(); }

  void Attach(HWND window) noexcept { window_ = UniqueWindow(window); }
  void Detach() noexcept { window_.Forget(); }
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);

 private:
  LRESULT OnPaint();
  LRESULT OnSize(LPARAM l);
  LRESULT OnSetCursor(WPARAM w, LPARAM l);
  LRESULT OnDestroy();

  // Runs `operation` on the picture, then on the window.
  template <class Operation>
  void PaintBoth(Operation operation);
  void Fill(HDC dc, const RECT& area) const;
  void NewPicture(int width, int height);
  void KeepOldPicture(HDC to, int width, int height) const;

  CanvasSettings settings_;
  PointerShape shape_;
  Scale scale_;
  Rect rect_{};  // logical
  Pen pen_;
  Bitmap picture_;
  SIZE pictureSize_{0, 0};
  Scale pictureScale_;  // the scale that the picture's drawing was made at
  UniqueCursor pointer_;
  TabletGesturesOff gestures_;
  UniqueWindow window_;  // last: destroyed first, while the rest still stands
};

}  // namespace veskaro::win32
