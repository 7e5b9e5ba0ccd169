/*
 * Keeps the whole canvas picture in a pixmap sized in device pixels and puts only the changed part
 * on the window. DrawLine scales logical coordinates, draws into the pixmap with the pen GC and
 * grows an unshown box by the pen's reach. Show and ShowNow copy that box to the window with the
 * copier GC and empty it, Repaint copies exposed areas back from the pixmap, and Clear blanks both
 * pixmap and window with the eraser GC. The GCs are made on the pixmap, so they can only be
 * created once it exists.
 */
#include "ui/x11/x11_canvas.h"

#include <algorithm>

#include "ui/window_description.h"

namespace veskaro::x11 {

namespace {

// Exposures drive Repaint; OwnerGrabButtonMask lets the grab that a button press starts report
// events to whichever of this client's windows the pointer is in, as without a grab.
constexpr long kCanvasEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                               PointerMotionMask | OwnerGrabButtonMask;

// The window below is created with border width 0, which this ties to the description.
static_assert(!kWindowDescription.canvas.border,
              "made without an edge; a border would need one drawn around the picture");

// No background (not XCreateSimpleWindow), so the server never paints white
// over the drawing before the exposure copies it back.
Window CreateCanvasWindow(const Connection& c, Window parent, const Rect& place) {
  // Zeroed so that only the fields named in the value mask below are read.
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;
  attributes.event_mask = kCanvasEvents;
  return XCreateWindow(
      c.display(), parent, place.left, place.top, static_cast<unsigned>(place.width),
      static_cast<unsigned>(place.height), 0, CopyFromParent, InputOutput, CopyFromParent,
      CWBackPixmap | CWEventMask, &attributes);
}

}  // namespace

// Width and height are kept at least 1, since X refuses a zero-sized pixmap: a place 0 wide still
// gets a 1-pixel picture. The pixmap is made on window_, so window_ must be initialised first.
Canvas::Canvas(const Connection& connection, Palette& palette, Window parent,
               const Scale& scale, const Rect& place, const CanvasSettings& settings)
    : display_(connection.display()),
      scale_(scale),
      width_(std::max(scale.ToDevice(place.width), 1)),
      height_(std::max(scale.ToDevice(place.height), 1)),
      window_(display_, CreateCanvasWindow(connection, parent, scale.ToDevice(place))),
      picture_(display_,
               XCreatePixmap(display_, window_.get(), static_cast<unsigned>(width_),
                             static_cast<unsigned>(height_),
                             static_cast<unsigned>(connection.depth()))) {
  // A new pixmap's contents are undefined, so it is filled with the background before anything can
  // be copied from it.
  MakeGcs(palette, settings);
  XFillRectangle(display_, picture_.get(), eraser_.get(), 0, 0,
                 static_cast<unsigned>(width_), static_cast<unsigned>(height_));
}

void Canvas::MakeGcs(Palette& palette, const CanvasSettings& settings) {
  XGCValues pen{};
  pen.foreground = palette.Pixel(settings.penColour);
  pen.line_width = scale_.ToDevice(settings.penWidth);
  // A width-5 pen gives a reach of 3, and width 0 (a thin line) gives 1: enough to cover the round
  // caps.
  penReach_ = pen.line_width / 2 + 1;
  pen.line_style = LineSolid;
  pen.cap_style = CapRound;
  pen.join_style = JoinRound;
  pen.graphics_exposures = False;
  pen_ = GcOwner(display_, XCreateGC(display_, picture_.get(),
                                     GCForeground | GCLineWidth | GCLineStyle |
                                         GCCapStyle | GCJoinStyle | GCGraphicsExposures,
                                     &pen));
  XGCValues eraser{};
  eraser.foreground = palette.Pixel(settings.backgroundColour);
  eraser.graphics_exposures = False;
  eraser_ = GcOwner(display_, XCreateGC(display_, picture_.get(),
                                        GCForeground | GCGraphicsExposures, &eraser));
  // Without graphics_exposures off, every copy would send a NoExpose back.
  XGCValues copier{};
  copier.graphics_exposures = False;
  copier_ = GcOwner(display_,
                    XCreateGC(display_, picture_.get(), GCGraphicsExposures, &copier));
}

void Canvas::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2) {
  // A failed window creation leaves nothing to draw on.
  if (!window_) return;
  const int dx1 = scale_.ToDevice(x1), dy1 = scale_.ToDevice(y1);
  const int dx2 = scale_.ToDevice(x2), dy2 = scale_.ToDevice(y2);
  XDrawLine(display_, picture_.get(), pen_.get(), dx1, dy1, dx2, dy2);
  // Box in device pixels, right and bottom exclusive, clipped to the picture. A line from (10,10)
  // to (20,10) with reach 3 gives left 7, top 7, right 24, bottom 14.
  const int left = std::max(std::min(dx1, dx2) - penReach_, 0);
  const int top = std::max(std::min(dy1, dy2) - penReach_, 0);
  const int right = std::min(std::max(dx1, dx2) + penReach_ + 1, width_);
  const int bottom = std::min(std::max(dy1, dy2) + penReach_ + 1, height_);
  // A line wholly outside the picture leaves nothing to show.
  if (right <= left || bottom <= top) return;
  // An empty box is replaced, not merged, so its stale corner does not stretch the new one.
  if (unshownRight_ <= unshownLeft_) {
    unshownLeft_ = left, unshownTop_ = top, unshownRight_ = right,
    unshownBottom_ = bottom;
    return;
  }
  unshownLeft_ = std::min(unshownLeft_, left), unshownTop_ = std::min(unshownTop_, top);
  unshownRight_ = std::max(unshownRight_, right);
  unshownBottom_ = std::max(unshownBottom_, bottom);
}

// The server rasterises a wide round-capped line once; copying its box onto
// the window costs it less than drawing the line again, and one copy for all
// the lines drawn since the last touches the pointer's sprite once, not at
// every move.
void Canvas::Show(std::int64_t now) {
  // ShowDueIn is -1 while nothing waits, so the pace is only asked to take a turn when there is a
  // box to copy.
  if (ShowDueIn(now) == 0 && pace_.TakeDue(now)) ShowNow();
}

void Canvas::ShowNow() {
  if (!window_ || unshownRight_ <= unshownLeft_) return;
  XCopyArea(display_, picture_.get(), window_.get(), copier_.get(), unshownLeft_,
            unshownTop_, static_cast<unsigned>(unshownRight_ - unshownLeft_),
            static_cast<unsigned>(unshownBottom_ - unshownTop_), unshownLeft_,
            unshownTop_);
  // Right equal to left marks the box empty.
  unshownRight_ = unshownLeft_;
}

std::int64_t Canvas::ShowDueIn(std::int64_t now) const {
  if (!window_ || unshownRight_ <= unshownLeft_) return -1;
  return pace_.DueIn(now);
}

void Canvas::Clear() {
  if (!window_) return;
  const auto w = static_cast<unsigned>(width_), h = static_cast<unsigned>(height_);
  XFillRectangle(display_, picture_.get(), eraser_.get(), 0, 0, w, h);
  // Filling the window directly as well leaves the pixmap and the window alike, so whatever was
  // waiting no longer needs copying.
  XFillRectangle(display_, window_.get(), eraser_.get(), 0, 0, w, h);
  unshownRight_ = unshownLeft_;
}

// The picture is kept because autoRedraw is declared; without it the canvas
// would have to ask for repaints.
static_assert(kWindowDescription.canvas.autoRedraw);

// The exposed area is clipped to the picture. With width_ 100, an exposure at x 90 and 20 wide
// copies only 10 columns.
void Canvas::Repaint(const XExposeEvent& exposed) {
  const int right = std::min(exposed.x + exposed.width, width_);
  const int bottom = std::min(exposed.y + exposed.height, height_);
  if (right <= exposed.x || bottom <= exposed.y) return;
  XCopyArea(display_, picture_.get(), window_.get(), copier_.get(), exposed.x, exposed.y,
            static_cast<unsigned>(right - exposed.x),
            static_cast<unsigned>(bottom - exposed.y), exposed.x, exposed.y);
}

}  // namespace veskaro::x11
