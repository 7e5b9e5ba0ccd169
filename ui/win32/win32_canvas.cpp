#include "ui/win32/win32_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "ui/accessible_name.h"
#include "ui/win32/win32_wide_text.h"

namespace veskaro::win32 {

namespace {

// The pointer's name in resources/veskaro.rc, and the sizes of its images.
constexpr const wchar_t* kHandCursor = L"HAND_CURSOR";
constexpr std::int32_t kHandSizes[] = {32, 64};

// A geometric pen: round caps and joins, whatever its width.
Pen MakePen(const CanvasSettings& settings, const Scale& scale) {
  return Pen(CreatePen(PS_SOLID, scale.ToDevice(settings.penWidth),
                       ToColorRef(settings.penColour)));
}

// The image nearest to the 32 x 32 pointer scaled, the larger on a tie;
// drawn, never stretched.
int HandSize(const Scale& scale) {
  const std::int32_t wanted = scale.ToDevice(kHandSizes[0]);
  std::int32_t best = kHandSizes[0];
  for (const std::int32_t size : kHandSizes) {
    if (std::abs(size - wanted) <= std::abs(best - wanted)) best = size;
  }
  return best;
}

}  // namespace

Canvas::Canvas(const CanvasSettings& settings, PointerShape pointer) noexcept
    : settings_(settings), shape_(pointer), pen_(MakePen(settings, scale_)) {}

bool Canvas::Create(HINSTANCE instance, const wchar_t* className, HWND parent,
                    const Rect& rect, int id, const Scale& scale) noexcept {
  if (scale != scale_) pen_ = MakePen(settings_, scale);
  scale_ = pictureScale_ = scale;
  rect_ = rect;
  const Rect r = scale.ToDevice(rect);
  const DWORD exStyle = settings_.border ? WS_EX_CLIENTEDGE : 0;
  // Its name is what screen readers call it; nothing shows it.
  const std::wstring name =
      Widen(AccessibleName(kWindowDescription.Control(ControlId::Canvas1)));
  CreateWindowExW(exStyle, className, name.c_str(), WS_CHILD | WS_CLIPSIBLINGS, r.left,
                  r.top, r.width, r.height, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
  // Touch and pen come as the mouse; a stroke starts where they land.
  if (window_) gestures_.Apply(window_.get());
  return static_cast<bool>(window_);
}

void Canvas::LoadPointer(HINSTANCE instance) noexcept {
  // The arrow is the window class's own.
  if (shape_ != PointerShape::PointingHand) return;
  const int size = HandSize(scale_);
  // Not LR_SHARED: the canvas owns its pointer and destroys it.
  UniqueCursor pointer(static_cast<HCURSOR>(
      LoadImageW(instance, kHandCursor, IMAGE_CURSOR, size, size, 0)));
  // The old one may be showing: it gives way before it goes.
  if (pointer_ && GetCursor() == pointer_.get()) SetCursor(pointer.get());
  pointer_ = std::move(pointer);
}

void Canvas::Rescale(HINSTANCE instance, const Rect& rect, const Scale& scale) noexcept {
  if (!window_) return;
  pen_ = MakePen(settings_, scale);
  scale_ = scale;
  rect_ = rect;
  const Rect r = scale.ToDevice(rect);
  SetWindowPos(window_.get(), nullptr, r.left, r.top, r.width, r.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // Without a change of size no WM_SIZE came to remake the picture.
  if (pictureScale_ != scale_) NewPicture(r.width, r.height);
  LoadPointer(instance);
}

PointerArgs Canvas::PointerAt(LPARAM position, std::int32_t keys) const noexcept {
  // The 16-bit position fields read unsigned, as the canvas reports them.
  const std::int32_t x = scale_.ToLogical(LOWORD(position));
  const std::int32_t y = scale_.ToLogical(HIWORD(position));
  return {std::clamp(x, 0, std::max(rect_.width - 1, 0)),
          std::clamp(y, 0, std::max(rect_.height - 1, 0)), keys};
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
    case kQuerySystemGestureStatus:
      return kTabletGesturesOff;
    default:
      return DefWindowProcW(window_.get(), message, w, l);
  }
}

template <class Operation>
void Canvas::PaintBoth(Operation operation) {
  if (!window_) return;
  WindowDc screen(window_.get());
  auto paint = [&](HDC dc) {
    SetMapMode(dc, MM_TEXT);
    Selection pen(dc, pen_.get());
    SetROP2(dc, R2_COPYPEN);
    operation(dc);
  };
  if (picture_) {
    MemoryDc memory(screen.get());
    Selection bitmap(memory.get(), picture_.get());
    paint(memory.get());
  }
  paint(screen.get());
}

void Canvas::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2) {
  const POINT from{scale_.ToDevice(x1), scale_.ToDevice(y1)};
  const POINT to{scale_.ToDevice(x2), scale_.ToDevice(y2)};
  PaintBoth([&](HDC dc) {
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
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

// The picture is kept because autoRedraw is declared; without it the canvas
// would have to ask for repaints.
static_assert(kWindowDescription.canvas.autoRedraw);

LRESULT Canvas::OnPaint() {
  PaintSession paint(window_.get());
  RECT client{};
  GetClientRect(window_.get(), &client);
  RECT area{};
  if (!IntersectRect(&area, &paint.area(), &client)) return 0;
  if (!picture_) {
    // Without a picture there is nothing to copy: the exposed part turns white.
    Fill(paint.dc(), area);
    return 0;
  }
  const RECT bounds{0, 0, pictureSize_.cx, pictureSize_.cy};
  if (!IntersectRect(&area, &area, &bounds)) return 0;
  MemoryDc memory(paint.dc());
  Selection bitmap(memory.get(), picture_.get());
  BitBlt(paint.dc(), area.left, area.top, area.right - area.left, area.bottom - area.top,
         memory.get(), area.left, area.top, SRCCOPY);
  return 0;
}

LRESULT Canvas::OnSize(LPARAM l) {
  NewPicture(std::max<int>(LOWORD(l), 1), std::max<int>(HIWORD(l), 1));
  return 0;
}

void Canvas::NewPicture(int width, int height) {
  WindowDc screen(window_.get());
  Bitmap fresh(CreateCompatibleBitmap(screen.get(), width, height));
  if (fresh) {
    MemoryDc to(screen.get());
    Selection target(to.get(), fresh.get());
    Fill(to.get(), RECT{0, 0, width, height});
    KeepOldPicture(to.get(), width, height);
  }
  // A refused bitmap still ends the old picture: the canvas goes on without one.
  picture_ = std::move(fresh);
  pictureSize_ = picture_ ? SIZE{width, height} : SIZE{0, 0};
  pictureScale_ = scale_;
}

void Canvas::KeepOldPicture(HDC to, int width, int height) const {
  if (!picture_ || pictureSize_.cx <= 0 || pictureSize_.cy <= 0) return;
  MemoryDc from(to);
  Selection source(from.get(), picture_.get());
  if (pictureScale_ == scale_) {
    BitBlt(to, 0, 0, std::min<int>(pictureSize_.cx, width),
           std::min<int>(pictureSize_.cy, height), from.get(), 0, 0, SRCCOPY);
    return;
  }
  // A new scale: the whole drawing, stretched. Shrinking keeps the black of
  // a line where it meets the white around it, so no line is lost.
  SetStretchBltMode(to, BLACKONWHITE);
  StretchBlt(to, 0, 0, width, height, from.get(), 0, 0, pictureSize_.cx, pictureSize_.cy,
             SRCCOPY);
}

LRESULT Canvas::OnSetCursor(WPARAM w, LPARAM l) {
  if (reinterpret_cast<HWND>(w) == window_.get() && LOWORD(l) == HTCLIENT && pointer_) {
    SetCursor(pointer_.get());
    return TRUE;
  }
  return DefWindowProcW(window_.get(), WM_SETCURSOR, w, l);
}

LRESULT Canvas::OnDestroy() {
  gestures_.Remove();
  picture_.reset();
  pen_.reset();
  pointer_.reset();
  return 0;
}

}  // namespace veskaro::win32
