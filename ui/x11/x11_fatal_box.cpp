/*
 * Shows a message box with an OK button, centred on the screen, and runs its own loop until it is
 * dismissed. The constructor opens a font for every string shown, lays out the text lines, creates
 * the window and the button, sets the window manager hints and maps everything. Dispatch passes
 * input to the drawn box's logic and to the button. RunFatalBox hands events for any other window
 * to the caller's `behind` function.
 */
#include "ui/x11/x11_fatal_box.h"

#include "ui/x11/x11_keys.h"
#include "ui/x11/x11_window_hints.h"
#include "ui/x11/x11_xlib.h"

namespace veskaro::x11 {

namespace {

Window CreateBoxWindow(const Connection& c, Palette& palette, int width, int height) {
  XSetWindowAttributes attributes{};
  attributes.background_pixel = palette.Pixel(shade::kFace);
  // StructureNotify brings the MapNotify that OnMapped needs.
  attributes.event_mask =
      ExposureMask | KeyPressMask | StructureNotifyMask | FocusChangeMask;
  return XCreateWindow(c.display(), c.root(), (c.screenWidth() - width) / 2,
                       (c.screenHeight() - height) / 2, static_cast<unsigned>(width),
                       static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                       CopyFromParent, CWBackPixel | CWEventMask, &attributes);
}

drawn::FatalBox LaidOut(const Connection& connection, XftFont* font, const Scale& scale,
                        std::string_view text) {
  // The box keeps the lines it was laid out with, so they are moved into it.
  std::vector<std::string> lines = drawn::SplitLines(text);
  const drawn::FatalBoxLayout layout =
      drawn::LayOutFatalBox(scale, lines, FontMeasure(connection, font));
  return drawn::FatalBox(layout, std::move(lines));
}

}  // namespace

FatalBox::FatalBox(const Connection& connection, Palette& palette, const Scale& scale,
                   std::string_view caption, std::string_view text)
    : connection_(connection),
      font_(OpenFontFor(connection, std::string(text) + std::string(caption) + "OK",
                        kTextPixels * scale.factor())),
      colour_(connection, shade::kText),
      box_(LaidOut(connection, font_.get(), scale, text)),
      window_(connection.display(),
              CreateBoxWindow(connection, palette, box_.layout().width,
                              box_.layout().height)),
      painter_(connection, palette, window_.get(), font_.get(), colour_),
      ok_(connection, palette, ButtonStyle{font_.get(), colour_}, window_.get(),
          box_.layout().ok, "OK", /*isDefault=*/false) {
  // The same centred position as the window's creation, now given to the window manager with the
  // fixed size.
  const int width = box_.layout().width, height = box_.layout().height;
  const int x = (connection.screenWidth() - width) / 2;
  const int y = (connection.screenHeight() - height) / 2;
  SetTitle(connection, window_.get(), caption);
  SetIdentity(connection, window_.get(), connection.atoms().netWmWindowTypeDialog);
  SetFixedSize(connection, window_.get(), x, y, width, height);
  // OK is the box's only control, so it shows focus from the start.
  ok_.ShowFocus(true);
  XMapSubwindows(connection.display(), window_.get());
  XMapRaised(connection.display(), window_.get());
}

bool FatalBox::Owns(Window window) const noexcept {
  return window == window_.get() || window == ok_.window();
}

void FatalBox::Dispatch(XEvent& event) {
  // Forged input is ignored here too.
  if (event.xany.send_event && (event.type == KeyPress || event.type == ButtonPress ||
                                event.type == ButtonRelease)) {
    return;
  }
  switch (event.type) {
    case Expose:
      // A positive count means more exposures follow for the same window, so each window is
      // painted whole once, on the last one.
      if (event.xexpose.count > 0) return;
      if (event.xexpose.window == window_.get()) return box_.Paint(painter_);
      // Only the box window and the button are Owned, so any other exposure here is the button's.
      return ok_.Paint();
    case KeyPress:
      // Keysym index 0 reads the unshifted symbol, so modifiers do not change the key.
      return box_.OnKey(KeyOf(XLookupKeysym(&event.xkey, 0)));
    case ButtonPress:
      return ok_.OnPress(event.xbutton);
    case ButtonRelease:
      if (ok_.OnRelease(event.xbutton)) box_.OnOkClicked();
      return;
    case EnterNotify:
    case LeaveNotify:
      return ok_.OnCrossing(event.xcrossing);
    case MapNotify:
      return OnMapped();
    case ClientMessage:
      // Any WM_PROTOCOLS message is taken as a close request.
      if (event.xclient.message_type == connection_.atoms().wmProtocols)
        box_.OnCloseRequest();
      return;
    default:
      return;
  }
}

void FatalBox::OnMapped() {
  // Quirk: nobody else gives the box the keyboard when no window manager runs.
  if (!connection_.WindowManagerRunning()) {
    // Reverting to PointerRoot lets the keyboard follow the pointer if the box's window goes away.
    XSetInputFocus(connection_.display(), window_.get(), RevertToPointerRoot,
                   CurrentTime);
  }
}

void RunFatalBox(const Connection& connection, Palette& palette, const Scale& scale,
                 std::string_view caption, std::string_view text,
                 const std::function<void(XEvent&)>& behind) {
  FatalBox box(connection, palette, scale, caption, text);
  // XNextEvent blocks, so the loop only ever waits on the display and wakes for its events.
  while (!box.dismissed()) {
    XEvent event;
    XNextEvent(connection.display(), &event);  // flushes, then blocks
    if (box.Owns(event.xany.window)) {
      box.Dispatch(event);
    } else {
      behind(event);
    }
  }
}

}  // namespace veskaro::x11
