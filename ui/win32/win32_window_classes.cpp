/*
 * Registers the three window classes under one instance, each sending its messages through
 * WindowProcedure to a Form, a Canvas or a TimerWindow. Each WindowClass unregisters itself when
 * destroyed.
 */
#include "ui/win32/win32_window_classes.h"

#include "ui/win32/win32_canvas.h"
#include "ui/win32/win32_form.h"
#include "ui/win32/win32_timer_window.h"
#include "ui/win32/win32_window_procedure.h"

namespace veskaro::win32 {

namespace {

WNDCLASSEXW Describe(HINSTANCE instance, const wchar_t* name, WNDPROC procedure,
                     UINT style, HBRUSH background, HCURSOR cursor) {
  WNDCLASSEXW c{};
  // RegisterClassExW rejects the description unless cbSize is set.
  c.cbSize = sizeof c;
  c.style = style;
  c.lpfnWndProc = procedure;
  c.hInstance = instance;
  c.hCursor = cursor;
  c.hbrBackground = background;
  c.lpszClassName = name;
  return c;
}

// A shared system cursor, loaded without an instance, which must not be destroyed.
HCURSOR Arrow() { return LoadCursorW(nullptr, IDC_ARROW); }

}  // namespace

// CS_DBLCLKS lets the canvas receive WM_LBUTTONDBLCLK, which the input filter raises as
// DoubleClick.
WindowClasses::WindowClasses(HINSTANCE instance) noexcept
    : main(instance, Describe(instance, L"VeskaroMainWindow", WindowProcedure<Form>, 0,
                              GetSysColorBrush(COLOR_BTNFACE), Arrow())),
      // The hollow brush: the canvas paints its own background from its picture.
      canvas(instance,
             Describe(instance, L"VeskaroCanvas", WindowProcedure<Canvas>,
                      CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                      static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)), Arrow())),
      timer(instance, Describe(instance, L"VeskaroTimer", WindowProcedure<TimerWindow>, 0,
                               nullptr, nullptr)) {}

}  // namespace veskaro::win32
