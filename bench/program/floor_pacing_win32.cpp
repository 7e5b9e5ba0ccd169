// The pacing floor under Wine: the least a Win32 program does to draw the
// pacing path one piece per 15 ms WM_TIMER, with the program's pen, straight
// onto its window. Its window is the program's client area, grey around a
// white canvas, so that the bench finds the canvas where the program's is.
//   veskaro_floor_pacing.exe X Y PIECES   (where the program's canvas would be)
#include <windows.h>

#include <cwchar>

#include "zigzag.h"

namespace {

constexpr int kMargin = 24, kCanvasWidth = 448, kCanvasHeight = 336;
constexpr UINT_PTR kTimerId = 1;

int pieces = 0, drawn = 0;
HPEN pen = nullptr;

void FillCanvas(HDC dc) {
  const RECT canvas{kMargin, kMargin, kMargin + kCanvasWidth, kMargin + kCanvasHeight};
  FillRect(dc, &canvas, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void DrawPiece(HWND window) {
  ++drawn;
  const veskaro::bench::Point a = veskaro::bench::ZigzagPoint(drawn - 1),
                              b = veskaro::bench::ZigzagPoint(drawn);
  HDC dc = GetDC(window);
  const HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, kMargin + a.x, kMargin + a.y, nullptr);
  LineTo(dc, kMargin + b.x, kMargin + b.y);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  if (drawn == pieces) KillTimer(window, kTimerId);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT: {
      // Painted once, before the replay; a repaint mid-replay would wipe it.
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (drawn == 0) FillCanvas(dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      HDC dc = GetDC(window);
      FillCanvas(dc);
      ReleaseDC(window, dc);
      drawn = 0;
      SetTimer(window, kTimerId, 15, nullptr);
      return 0;
    }
    case WM_TIMER:
      if (drawn < pieces) DrawPiece(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, w, l);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  if (__argc != 4) return 2;
  const int x = static_cast<int>(std::wcstol(__wargv[1], nullptr, 10)) - kMargin;
  const int y = static_cast<int>(std::wcstol(__wargv[2], nullptr, 10)) - kMargin;
  pieces = static_cast<int>(std::wcstol(__wargv[3], nullptr, 10));
  pen = CreatePen(PS_SOLID, 4, RGB(0, 0, 0));
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"VeskaroPacingFloor";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowW(L"VeskaroPacingFloor", L"floor", WS_POPUP, x, y,
                              2 * kMargin + kCanvasWidth, 80 + kCanvasHeight, nullptr,
                              nullptr, instance, nullptr);
  ShowWindow(window, show);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  DeleteObject(pen);
  return 0;
}
