#include "ui/wayland/wayland_form.h"

#include <linux/input-event-codes.h>

#include <string>
#include <utility>

#include "ui/drawn/shades.h"
#include "ui/keys.h"
#include "ui/wayland/wayland_font.h"
#include "ui/wayland/wayland_painter.h"
#include "ui/wayland/wayland_surface_scale.h"
#include "ui/window_look.h"

namespace veskaro::wayland {

namespace {

// The desktop file's name, by which desktops find the program's icon.
constexpr std::string_view kAppId = "veskaro";

bool Contains(const Rect& r, Point p) {
  return p.x >= r.left && p.y >= r.top && p.x < r.right() && p.y < r.bottom();
}

}  // namespace

std::unique_ptr<Form> Form::Create(const Connection& connection, EventDispatcher& events,
                                   const Scale& text) {
  // The client area of the same window on X11.
  constexpr Extent client = ClientSize(kWindowDescription);
  const Rect size{0, 0, client.width, client.height};
  // At the output's scale 1 until the outputs it shows on say otherwise.
  const WindowScales scales{Scale{}, text};
  auto window =
      Toplevel::Create(connection, size, kWindowDescription.window.title, kAppId, scales);
  if (!window) return nullptr;
  // The first frame waits for the configure that answers the first commit:
  // asked for now, it comes while the captions' font opens and the controls
  // are drawn.
  if (kWindowDescription.window.visible) {
    window->Map();
    wl_display_flush(connection.display());
  }
  return std::unique_ptr<Form>(
      new Form(connection, events, size, scales, std::move(window)));
}

Form::Form(const Connection& connection, EventDispatcher& events, const Rect& size,
           const WindowScales& scales, std::unique_ptr<Toplevel> window)
    : connection_(connection),
      events_(events),
      size_(size),
      scale_(scales.total()),
      window_(std::move(window)),
      form_(events, *this, scale_, description_),
      seat_(connection.input()),
      shapes_(connection) {
  shapes_.SetScales(scales);
  const Rect scene = scale_.ToDevice(size_);
  Painter(window_->scene(), scene, nullptr, 0).FillRect(drawn::shade::kFace, scene);
  window_->Changed(scene);
  LayOut();
  canvas_->Clear();
  seat_.Attach(window_->surface(), this);
  window_->OnFrameWanted([this](bool wanted) { ShowFrame(wanted); });
}

// Without a bar of its own (no subsurfaces, no memory) the window goes
// without one, as before.
void Form::ShowFrame(bool wanted) {
  frame_.reset();
  if (wanted) {
    frame_ = Frame::Create(connection_, *window_, shapes_, size_.width,
                           description_.window.title, window_->scales(),
                           [this] { form_.RequestClose(); });
  }
  if (frame_) frame_->SetActive(form_.active());
  window_->SetFrameTop(frame_ ? frame_->height() : 0);
}

void Form::LayOut() {
  textPixels_ = kTextPixels * scale_.factor();
  font_ = OpenFontFor(AllCaptions(description_), textPixels_);
  canvas_ = std::make_unique<Canvas>(*window_, scale_,
                                     description_.Control(ControlId::Canvas1).rect,
                                     description_.canvas);
  form_.SetScale(scale_);
}

void Form::Rescale(const WindowScales& scales) {
  scale_ = scales.total();
  shapes_.SetScales(scales);
  ShowPointerAgain();
  if (frame_) {
    frame_->SetScales(scales);
    window_->SetFrameTop(frame_->height());
  }
  LayOut();
}

void Form::SetCursor(const portal::CursorChoice& cursor) {
  shapes_.SetCursor(cursor);
  ShowPointerAgain();
}

void Form::ShowPointerAgain() {
  if (pointer_ && !form_.holding()) shapes_.Show(seat_, ShapeAtPointer());
}

void Form::Present() {
  if (window_->closeRequested() && !form_.closed()) form_.RequestClose();
  if (const auto scales = window_->Rescale()) Rescale(*scales);
  window_->Present();
  if (frame_) frame_->Present();
  RaiseWindowEvents();
}

// As X11 raises them at each configure of another size and at the map:
// the first size while events are still suspended, Shown once the program
// has shown the window and its picture is out.
void Form::RaiseWindowEvents() {
  if (!window_->shown()) return;
  const Rect size = window_->deviceSize();
  form_.Resized({size.width, size.height});
  if (showAsked_ && !std::exchange(shownRaised_, true)) form_.Shown();
}

Form::~Form() {
  frame_.reset();
  seat_.Attach(nullptr, nullptr);
}

PointerShape Form::ShapeAtPointer() const {
  for (const ControlEntry& c : description_.controls) {
    if (c.visible && c.kind != ControlKind::Timer && Contains(c.rect, *pointer_)) {
      return c.pointer;
    }
  }
  return PointerShape::Arrow;
}

std::optional<Point> Form::OnCanvas() const {
  if (!pointer_) return std::nullopt;
  const Rect r = description_.Control(ControlId::Canvas1).rect;
  const Point p{pointer_->x - r.left, pointer_->y - r.top};
  if (!InsideCanvas(description_, p.x, p.y)) return std::nullopt;
  return p;
}

std::optional<Point> Form::RaiseOnCanvas(Event event) {
  const auto p = OnCanvas();
  if (p) events_.Raise(ControlId::Canvas1, event, {p->x, p->y, seat_.modifiers()});
  return p;
}

void Form::PaintButton(ControlId, const Rect& place, const drawn::PushButton& button) {
  Painter painter(window_->scene(), place, font_.get(), textPixels_);
  button.Paint(painter);
  window_->Changed(place);
}

// The canvas keeps no hold on the pointer: under the compositor's implicit
// grab, positions beyond its area still arrive, and are dropped. A pressed
// button holds it, with its picture, and the canvas then gets nothing.
void Form::PointerAt(wl_fixed_t x, wl_fixed_t y) {
  const Scale& text = window_->scales().text;
  pointer_ = Point{PixelOf(x, text), PixelOf(y, text)};
  if (form_.PointerAt(pointer_)) return;
  shapes_.Show(seat_, ShapeAtPointer());
  const auto raised = RaiseOnCanvas(Event::MouseMove);
  if (raised && stroke_) stroke_ = raised;
}

void Form::PointerLeft() {
  pointer_.reset();
  form_.PointerAt(std::nullopt);
}

void Form::PointerButton(std::uint32_t button, bool pressed, std::uint32_t time) {
  if (button == BTN_LEFT) {
    if (pressed) return OnLeftPress(time);
    return OnLeftRelease(false);
  }
  if (button == BTN_RIGHT && !form_.holding()) {
    RaiseOnCanvas(pressed ? Event::RightDown : Event::RightUp);
  }
}

void Form::PointerCancelled() { OnLeftRelease(true); }

void Form::PointerWheel() {
  if (!form_.holding()) RaiseOnCanvas(Event::Wheel);
}

void Form::OnLeftPress(std::uint32_t time) {
  if (!pointer_) return;
  const std::optional<Point> p = OnCanvas();
  const std::optional<ControlId> button = p ? std::nullopt : form_.ButtonAt(*pointer_);
  // Every press counts, as on X11, where each control is a window of its
  // own: one on a button or the face between two on the canvas makes no
  // double click of them.
  const ControlId under = p ? ControlId::Canvas1 : button.value_or(ControlId::MainWindow);
  const bool second = doubleClicks_.IsSecondPress(
      static_cast<std::uint64_t>(under), BTN_LEFT, time, pointer_->x, pointer_->y);
  if (p) {
    if (!second) stroke_ = p;
    RaiseOnCanvas(second ? Event::DoubleClick : Event::LeftDown);
    return;
  }
  form_.PressAt(*pointer_);
}

// A release beside the canvas raises nothing there, as on the other
// systems: the stroke goes on when the pointer comes back. A press its
// device can no longer release ends at the last place it was on the
// canvas, so that no move with the button up goes on with it.
void Form::OnLeftRelease(bool cancelled) {
  if (form_.ReleaseHeld(cancelled ? std::nullopt : pointer_)) return;
  const std::optional<Point> stroke = std::exchange(stroke_, std::nullopt);
  if (!RaiseOnCanvas(Event::LeftUp) && cancelled && stroke) {
    events_.Raise(ControlId::Canvas1, Event::LeftUp,
                  {stroke->x, stroke->y, seat_.modifiers()});
  }
}

void Form::KeyPressed(const KeyInput& key) {
  form_.KeyPressed(key.key, key.modifiers, key.types);
}

void Form::KeyReleased(const KeyInput& key) { form_.KeyReleased(key.key); }

void Form::KeyboardFocus(bool focused) {
  if (form_.Activate(focused) && frame_) frame_->SetActive(focused);
}

}  // namespace veskaro::wayland
