/*
 * Creates and sets up the program's top-level window: it is created with the face colour as
 * background and the events the form handles, then given its title, window type, Motif and
 * _NET_WM_STATE hints and its icon. Place, called once the window exists, learns whether a window
 * manager runs and asks it for frame extents if it supports that. Fit then sizes the client area
 * so that the outer rectangle matches the declared size without cutting off the controls, and
 * moves it to the start position. Later frame changes arrive through OnPropertyChange and trigger
 * a refit. Show maps the window, and IsCloseRequest recognises WM_DELETE_WINDOW messages.
 */
#include "ui/x11/x11_main_window.h"

#include <poll.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/icons.inc"
#include "ui/controls_extent.h"
#include "ui/posix/posix_clock.h"
#include "ui/start_position.h"
#include "ui/x11/x11_window_hints.h"
#include "ui/x11/x11_window_state.h"
#include "ui/x11/x11_xlib.h"

namespace veskaro::x11 {

namespace {

// OwnerGrabButtonMask: a press beside the canvas keeps the implicit grab but
// later events still go to our window under the pointer, as on Windows.
constexpr long kMainEvents = StructureNotifyMask | FocusChangeMask | KeyPressMask |
                             KeyReleaseMask | PropertyChangeMask | ButtonPressMask |
                             ButtonReleaseMask | PointerMotionMask | OwnerGrabButtonMask;

static_assert(kWindowDescription.window.enabled,
              "the window takes input from the start; disabled, it would drop all input");

// How long a window manager gets to answer the frame-extents request.
constexpr int kFrameAnswerMs = 250;

// The first size subtracts the assumed frame, so a 400-pixel declared width with 4-pixel sides
// gives 392; Fit later corrects it once the real frame is known.
Window CreateTopLevel(const Connection& c, Palette& palette, const WindowSettings& w,
                      const Scale& s) {
  XSetWindowAttributes attributes{};
  attributes.background_pixel = palette.Pixel(shade::kFace);
  attributes.event_mask = kMainEvents;
  const FrameExtents f = AssumedFrame(s);
  return XCreateWindow(c.display(), c.root(), 0, 0,
                       static_cast<unsigned>(s.ToDevice(w.width) - f.left - f.right),
                       static_cast<unsigned>(s.ToDevice(w.height) - f.top - f.bottom), 0,
                       CopyFromParent, InputOutput, CopyFromParent,
                       CWBackPixel | CWEventMask, &attributes);
}

// _MOTIF_WM_HINTS: which functions and decorations the frame offers.
std::vector<long> MotifHints(const WindowSettings& w) {
  // The property is five longs: flags telling which fields hold, functions, decorations, input
  // mode and status.
  enum : long { kFunctions = 1, kDecorations = 2 };
  enum : long {
    kFuncResize = 2,
    kFuncMove = 4,
    kFuncMinimize = 8,
    kFuncMaximize = 16,
    kFuncClose = 32
  };
  enum : long {
    kDecorBorder = 2,
    kDecorResize = 4,
    kDecorTitle = 8,
    kDecorMenu = 16,
    kDecorMinimize = 32,
    kDecorMaximize = 64
  };
  // Border and title are always offered; a fixed, movable window with only a close box gets
  // functions 4 | 32 = 36 and decorations 2 | 8 | 16 = 26.
  long functions = 0, decorations = kDecorBorder | kDecorTitle;
  if (!w.fixedBorder) functions |= kFuncResize, decorations |= kDecorResize;
  if (w.movable) functions |= kFuncMove;
  if (w.minimizeBox) functions |= kFuncMinimize, decorations |= kDecorMinimize;
  if (w.maximizeBox) functions |= kFuncMaximize, decorations |= kDecorMaximize;
  if (w.controlBox) functions |= kFuncClose, decorations |= kDecorMenu;
  return {kFunctions | kDecorations, functions, decorations, 0, 0};
}

}  // namespace

MainWindow::MainWindow(const Connection& connection, Palette& palette,
                       const WindowDescription& d, const Scale& scale)
    : connection_(connection),
      description_(d),
      scale_(scale),
      window_(connection.display(), CreateTopLevel(connection, palette, d.window, scale)),
      frame_(AssumedFrame(scale)) {
  // Hints are set in the constructor, ahead of Place and mapping, so the window manager sees them
  // when it first manages the window.
  SetHints();
  SetIcon();
}

void MainWindow::SetHints() {
  const Atoms& a = connection_.atoms();
  SetTitle(connection_, window(), description_.window.title);
  SetIdentity(connection_, window(), a.netWmWindowTypeNormal);
  const std::vector<long> motif = MotifHints(description_.window);
  XChangeProperty(connection_.display(), window(), a.motifWmHints, a.motifWmHints, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(motif.data()),
                  static_cast<int>(motif.size()));
  const std::vector<long> state = InitialWindowState(
      description_.window,
      {static_cast<long>(a.netWmStateSkipTaskbar), static_cast<long>(a.netWmStateAbove)});
  // An empty state writes no _NET_WM_STATE, leaving the window manager's default.
  if (state.empty()) return;
  XChangeProperty(connection_.display(), window(), a.netWmState, XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(state.data()),
                  static_cast<int>(state.size()));
}

// _NET_WM_ICON is CARDINAL[] of format 32, which Xlib takes as long[], not
// uint32_t[], even where long has 64 bits.
void MainWindow::SetIcon() {
  std::vector<long> icon;
  // Sized at once: grown piece by piece it peaked at twice the 188 kB.
  std::size_t words = 0;
  // The total across all icon sizes lets the vector be allocated once.
  for (const auto count : art::kIconWords) words += count;
  icon.reserve(words);
  for (std::size_t i = 0; i < std::size(art::kIcons); ++i) {
    // The images are concatenated, since _NET_WM_ICON holds several icons in one array.
    icon.insert(icon.end(), art::kIcons[i], art::kIcons[i] + art::kIconWords[i]);
  }
  XChangeProperty(connection_.display(), window(), connection_.atoms().netWmIcon,
                  XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(icon.data()),
                  static_cast<int>(icon.size()));
}

void MainWindow::Place() {
  // Whether a window manager runs is decided here, once; OnPropertyChange and Fit rely on this
  // answer.
  managed_ = connection_.WindowManagerRunning();
  std::optional<FrameExtents> frame;
  if (managed_ &&
      connection_.RunningManagerSupports(connection_.atoms().netRequestFrameExtents)) {
    frame = RequestFrameExtents();
  }
  // With no window manager, no support, or no usable answer, the assumed frame is used.
  Fit(frame.value_or(AssumedFrame(scale_)));
}

void MainWindow::Fit(const FrameExtents& frame) {
  frame_ = frame;
  const Extent least = ControlsExtent(description_);
  // A declared device width of 400 with a 10-pixel frame on each side gives 380, but if the
  // controls need 390 the client is 390 wide and the outer width becomes 410.
  const int width =
      std::max(scale_.ToDevice(description_.window.width) - frame.left - frame.right,
               scale_.ToDevice(least.width));
  const int height =
      std::max(scale_.ToDevice(description_.window.height) - frame.top - frame.bottom,
               scale_.ToDevice(least.height));
  // Centred on the outer size the window really gets, which a tall frame makes
  // larger than the declared one.
  WindowSettings outer = description_.window;
  outer.width = width + frame.left + frame.right;
  outer.height = height + frame.top + frame.bottom;
  ScreenPoint at =
      StartPosition(outer, connection_.screenWidth(), connection_.screenHeight(), scale_);
  // Quirk: with NorthWest gravity a window manager puts the frame's corner at the
  // requested place; without one the client goes where the frame's inside would be.
  if (!managed_) at = {at.x + frame.left, at.y + frame.top};
  SetFixedSize(connection_, window(), at.x, at.y, width, height);
  XMoveResizeWindow(connection_.display(), window(), at.x, at.y,
                    static_cast<unsigned>(width), static_cast<unsigned>(height));
}

std::optional<FrameExtents> MainWindow::RequestFrameExtents() {
  Display* d = connection_.display();
  const Atoms& a = connection_.atoms();
  // The request carries no data; as a root-window message it is sent with the substructure masks
  // so that the window manager receives it.
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window();
  request.xclient.message_type = a.netRequestFrameExtents;
  request.xclient.format = 32;
  XSendEvent(d, connection_.root(), False,
             SubstructureNotifyMask | SubstructureRedirectMask, &request);
  struct Wanted {
    Window window;
    Atom property;
  } wanted{window(), a.netFrameExtents};
  // The predicate matches only a PropertyNotify for _NET_FRAME_EXTENTS on this window, so
  // XCheckIfEvent removes just that event.
  auto answer = [](Display*, XEvent* e, XPointer arg) -> Bool {
    const auto* w = reinterpret_cast<const Wanted*>(arg);
    return e->type == PropertyNotify && e->xproperty.window == w->window &&
           e->xproperty.atom == w->property;
  };
  // Times are in nanoseconds, so 250 ms becomes 250,000,000.
  const std::int64_t deadline = MonotonicNow() + std::int64_t{kFrameAnswerMs} * 1'000'000;
  XEvent event;
  // Other events stay queued in order for the event loop.
  while (!XCheckIfEvent(d, &event, answer, reinterpret_cast<XPointer>(&wanted))) {
    const std::int64_t left = deadline - MonotonicNow();
    if (left <= 0) break;
    pollfd connection{connection_.fd(), POLLIN, 0};
    // Adding 1 ms keeps a remainder below a millisecond from becoming a zero timeout and a busy
    // loop: 0.4 ms left waits 1 ms.
    poll(&connection, 1, static_cast<int>(left / 1'000'000) + 1);
  }
  // The property is read even after a timeout, and an unset property gives no value.
  return ReadFrameExtents();
}

std::optional<FrameExtents> MainWindow::ReadFrameExtents() const {
  const std::vector<unsigned long> v =
      connection_.Longs(window(), connection_.atoms().netFrameExtents, XA_CARDINAL);
  // The sides come in the order left, right, top, bottom, and fewer than four values count as no
  // answer.
  if (v.size() < 4) return std::nullopt;
  // Each side is capped at 1000 device pixels before it is turned into an int.
  auto side = [](unsigned long n) { return static_cast<int>(std::min(n, 1000UL)); };
  return FrameExtents{side(v[0]), side(v[1]), side(v[2]), side(v[3])};
}

void MainWindow::OnPropertyChange(const XPropertyEvent& change) {
  // Without a window manager at placing time, frame changes are ignored.
  if (change.atom != connection_.atoms().netFrameExtents || !managed_) return;
  const std::optional<FrameExtents> frame = ReadFrameExtents();
  // An unchanged frame leaves the window where it is, with no new move or resize.
  if (frame && *frame != frame_) Fit(*frame);
}

void MainWindow::Show() { XMapWindow(connection_.display(), window()); }

bool MainWindow::IsCloseRequest(const XClientMessageEvent& message) const noexcept {
  const Atoms& a = connection_.atoms();
  // A close request is a WM_PROTOCOLS message of format 32 whose first long is WM_DELETE_WINDOW.
  return message.message_type == a.wmProtocols && message.format == 32 &&
         static_cast<Atom>(message.data.l[0]) == a.wmDeleteWindow;
}

}  // namespace veskaro::x11
