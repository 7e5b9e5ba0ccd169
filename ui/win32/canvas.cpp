/*
 * A Win32 child window that keeps its drawing in an off-screen bitmap the size of its client area,
 * and repaints from that bitmap. Each drawing runs through PaintBoth, once on the bitmap and once
 * on the window, with the same pen and copy mode. WM_PAINT can then bring back any exposed part by
 * copying from the bitmap. On WM_SIZE the bitmap is replaced by one of the new size, filled with
 * the background and holding the old picture's top-left part.
 */
#include "ui/win32/canvas.h"

#include <algorithm>
#include <string>

#include "ui/accessible_name.h"
#include "ui/win32/wide_text.h"

namespace veskaro::win32 {

namespace {

// The pointer's name in resources/veskaro.rc.
constexpr const wchar_t* kHandCursor = L"HAND_CURSOR";

}  // namespace

Canvas::Canvas(const CanvasSettings& settings) noexcept
    : settings_(settings),
      pen_(CreatePen(PS_SOLID, settings.penWidth, ToColorRef(settings.penColour))) {}

bool Canvas::Create(HINSTANCE instance, const wchar_t* className, HWND parent,
                    const Rect& rect, int id) noexcept {
  // The sunken client edge is drawn only when the settings ask for a border.
  const DWORD exStyle = settings_.border ? WS_EX_CLIENTEDGE : 0;
  // Its name is what screen readers call it; nothing shows it.
  const std::wstring name =
      Widen(AccessibleName(kWindowDescription.Control(ControlId::Canvas1)));
  CreateWindowExW(exStyle, className, name.c_str(), WS_CHILD | WS_CLIPSIBLINGS, rect.left,
                  rect.top, rect.width, rect.height, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
  // Success is read from window_, not from CreateWindowExW's return, so window_ must be filled in
  // while the window is created with this as its parameter.
  return static_cast<bool>(window_);
}

void Canvas::LoadPointer(HINSTANCE instance) noexcept {
  // Not LR_SHARED: the canvas owns its pointer and destroys it.
  pointer_ = UniqueCursor(
      static_cast<HCURSOR>(LoadImageW(instance, kHandCursor, IMAGE_CURSOR, 0, 0, 0)));
}

LRESULT Canvas::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT:
      return OnPaint();
    case WM_SIZE:
      return OnSize(l);
    case WM_SETCURSOR:
      return OnSetCursor(w, l);
    case WM_DESTROY:
      return OnDestroy();
    default:
      return DefWindowProcW(window_.get(), message, w, l);
  }
}

template <class Operation>
void Canvas::PaintBoth(Operation operation) {
  if (!window_) return;
  WindowDc screen(window_.get());
  // The pen and the copy mode are selected for each pass, since the memory DC and the screen DC
  // each start with their own.
  auto paint = [&](HDC dc) {
    SetMapMode(dc, MM_TEXT);
    Selection pen(dc, pen_.get());
    SetROP2(dc, R2_COPYPEN);
    operation(dc);
  };
  // Without a picture only the screen is drawn. The next WM_PAINT of that area fills it with the
  // background again.
  if (picture_) {
    MemoryDc memory(screen.get());
    Selection bitmap(memory.get(), picture_.get());
    paint(memory.get());
  }
  paint(screen.get());
}

void Canvas::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2) {
  PaintBoth([&](HDC dc) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
  });
}

void Canvas::Clear() {
  RECT client{};
  GetClientRect(window_.get(), &client);
  PaintBoth([&](HDC dc) { Fill(dc, client); });
}

void Canvas::Fill(HDC dc, const RECT& area) const {
  Brush brush(CreateSolidBrush(ToColorRef(settings_.backgroundColour)));
  Selection selected(dc, brush.get());
  PatBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top,
         PATCOPY);
}

LRESULT Canvas::OnPaint() {
  PaintSession paint(window_.get());
  RECT client{};
  GetClientRect(window_.get(), &client);
  RECT area{};
  // Only the part of the update area inside the client area is painted; when they do not meet
  // there is nothing to do.
  if (!IntersectRect(&area, &paint.area(), &client)) return 0;
  if (!picture_) {
    // Without a picture there is nothing to copy: the exposed part turns white.
    Fill(paint.dc(), area);
    return 0;
  }
  const RECT bounds{0, 0, pictureSize_.cx, pictureSize_.cy};
  // The area is also clipped to the bitmap, which may be smaller than the client area.
  if (!IntersectRect(&area, &area, &bounds)) return 0;
  MemoryDc memory(paint.dc());
  Selection bitmap(memory.get(), picture_.get());
  BitBlt(paint.dc(), area.left, area.top, area.right - area.left, area.bottom - area.top,
         memory.get(), area.left, area.top, SRCCOPY);
  return 0;
}

LRESULT Canvas::OnSize(LPARAM l) {
  // A zero side is raised to 1, so the new bitmap always has an area.
  NewPicture(std::max<int>(LOWORD(l), 1), std::max<int>(HIWORD(l), 1));
  return 0;
}

void Canvas::NewPicture(int width, int height) {
  WindowDc screen(window_.get());
  // The bitmap is made compatible with the window's DC rather than a memory DC, so it takes the
  // display's colour format instead of monochrome.
  Bitmap fresh(CreateCompatibleBitmap(screen.get(), width, height));
  if (fresh) {
    MemoryDc to(screen.get());
    Selection target(to.get(), fresh.get());
    Fill(to.get(), RECT{0, 0, width, height});
    if (picture_ && pictureSize_.cx > 0 && pictureSize_.cy > 0) {
      MemoryDc from(screen.get());
      Selection source(from.get(), picture_.get());
      // Only the overlap is copied: going from 300x200 to 100x250 copies 100x200, and the
      // remaining strip keeps the background fill.
      BitBlt(to.get(), 0, 0, std::min<int>(pictureSize_.cx, width),
             std::min<int>(pictureSize_.cy, height), from.get(), 0, 0, SRCCOPY);
    }
  }
  // A refused bitmap still ends the old picture: the canvas goes on without one.
  picture_ = std::move(fresh);
  pictureSize_ = picture_ ? SIZE{width, height} : SIZE{0, 0};
}

LRESULT Canvas::OnSetCursor(WPARAM w, LPARAM l) {
  // The hand is set only over the canvas's own client area and only when it was loaded; borders
  // and children fall to the default handling.
  if (reinterpret_cast<HWND>(w) == window_.get() && LOWORD(l) == HTCLIENT && pointer_) {
    SetCursor(pointer_.get());
    return TRUE;
  }
  return DefWindowProcW(window_.get(), WM_SETCURSOR, w, l);
}

LRESULT Canvas::OnDestroy() {
  // The pen, picture and pointer go with the window; the brush Fill uses is made anew for each
  // call.
  picture_.reset();
  pen_.reset();
  pointer_.reset();
  return 0;
}

}  // namespace veskaro::win32
