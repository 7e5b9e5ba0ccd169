#include "ui/wayland/wayland_form.h"

#include <linux/input-event-codes.h>

#include "ui/controls_extent.h"
#include "ui/keys.h"

namespace veskaro::wayland {

namespace {

// The desktop file's name, by which desktops find the program's icon.
constexpr std::string_view kAppId = "veskaro";
// The window's background, the face of the classic 3D look.
constexpr std::uint32_t kFace = 0xF0F0F0;

// A position with a fraction belongs to the logical pixel that holds it.
int PixelOf(wl_fixed_t f) { return f >> 8; }

}  // namespace

std::unique_ptr<Form> Form::Create(const Connection& connection, EventDispatcher& events,
                                   const Scale& scale) {
  const Extent extent = ControlsExtent(kWindowDescription);
  // The client area an X11 frame leaves inside the declared outer size,
  // never smaller than the controls need.
  constexpr int kFrameWidth = 3 + 3, kFrameHeight = 22 + 3;
  const Rect size = scale.ToDevice(
      Rect{0, 0, std::max(kWindowDescription.window.width - kFrameWidth, extent.width),
           std::max(kWindowDescription.window.height - kFrameHeight, extent.height)});
  auto window =
      Toplevel::Create(connection, size, kWindowDescription.window.title, kAppId);
  if (!window) return nullptr;
  return std::unique_ptr<Form>(new Form(connection, events, scale, std::move(window)));
}

Form::Form(const Connection& connection, EventDispatcher& events, const Scale& scale,
           std::unique_ptr<Toplevel> window)
    : events_(events),
      scale_(scale),
      window_(std::move(window)),
      seat_(connection.input()),
      shapes_(connection),
      focus_(description_) {
  Painter background(window_->scene(), scale_.ToDevice(12));
  const int width = cairo_image_surface_get_width(window_->scene());
  const int height = cairo_image_surface_get_height(window_->scene());
  background.FillRect({0, 0, width, height}, kFace);
  window_->Changed({0, 0, width, height});
  canvas_ = std::make_unique<Canvas>(*window_, scale_,
                                     description_.Control(ControlId::Canvas1).rect,
                                     description_.canvas);
  for (const ControlEntry& c : description_.controls) {
    if (c.kind == ControlKind::Button && c.visible) {
      buttons_.emplace_back(c.id, c.rect, scale_.ToDevice(c.rect), c.caption);
    }
  }
  ShowFocusMarks();
  seat_.Attach(window_->surface(), this);
}

Form::~Form() { seat_.Attach(nullptr, nullptr); }

PushButton* Form::ButtonAt(int x, int y) noexcept {
  for (PushButton& b : buttons_) {
    if (b.Contains(x, y)) return &b;
  }
  return nullptr;
}

PushButton* Form::HeldButton() noexcept {
  for (PushButton& b : buttons_) {
    if (b.mouseHeld()) return &b;
  }
  return nullptr;
}

PushButton* Form::Focused() noexcept {
  for (PushButton& b : buttons_) {
    if (b.id() == focus_.focused()) return &b;
  }
  return nullptr;
}

std::optional<Point> Form::OnCanvas() const {
  if (!pointer_) return std::nullopt;
  const Rect r = description_.Control(ControlId::Canvas1).rect;
  const Point p{pointer_->x - r.left, pointer_->y - r.top};
  if (!InsideCanvas(description_, p.x, p.y)) return std::nullopt;
  return p;
}

PointerShape Form::ShapeAtPointer() const {
  for (const ControlEntry& c : description_.controls) {
    if (!c.visible || c.kind == ControlKind::Timer) continue;
    const Rect& r = c.rect;
    if (pointer_->x >= r.left && pointer_->y >= r.top && pointer_->x < r.right() &&
        pointer_->y < r.bottom()) {
      return c.pointer;
    }
  }
  return PointerShape::Arrow;
}

void Form::RaiseOnCanvas(Event event) {
  if (const auto p = OnCanvas()) {
    events_.Raise(ControlId::Canvas1, event, {p->x, p->y, seat_.modifiers()});
  }
}

void Form::Repaint(const PushButton& button) {
  Painter painter(window_->scene(), scale_.ToDevice(12));
  button.Paint(painter);
  window_->Changed(button.place());
}

// The canvas keeps no hold on the pointer: under the compositor's implicit
// grab, positions beyond its area still arrive, and are dropped. A pressed
// button holds it, and the canvas then gets nothing.
void Form::PointerAt(wl_fixed_t x, wl_fixed_t y) {
  pointer_ = Point{PixelOf(x), PixelOf(y)};
  if (PushButton* held = HeldButton()) {
    // The pressed button holds the pointer, and its picture with it.
    if (held->OnPointerInside(held->Contains(pointer_->x, pointer_->y))) Repaint(*held);
    return;
  }
  shapes_.Show(seat_, ShapeAtPointer());
  RaiseOnCanvas(Event::MouseMove);
}

void Form::PointerLeft() {
  pointer_.reset();
  if (PushButton* held = HeldButton(); held && held->OnPointerInside(false))
    Repaint(*held);
}

void Form::PointerButton(std::uint32_t button, bool pressed, std::uint32_t time) {
  if (button == BTN_LEFT) {
    if (pressed) return OnLeftPress(time);
    return OnLeftRelease();
  }
  if (button == BTN_RIGHT && !HeldButton()) {
    RaiseOnCanvas(pressed ? Event::RightDown : Event::RightUp);
  }
}

void Form::PointerWheel() {
  if (!HeldButton()) RaiseOnCanvas(Event::Wheel);
}

void Form::OnLeftPress(std::uint32_t time) {
  if (!pointer_) return;
  if (const auto p = OnCanvas()) {
    const bool second = doubleClicks_.IsSecondPress(
        static_cast<std::uint64_t>(ControlId::Canvas1), BTN_LEFT, time, p->x, p->y);
    return RaiseOnCanvas(second ? Event::DoubleClick : Event::LeftDown);
  }
  PushButton* button = ButtonAt(pointer_->x, pointer_->y);
  if (button == nullptr) return;
  const ControlId before = focus_.focused();
  focus_.Focus(button->id());
  MoveFocus(before);
  if (button->OnPress(true)) Repaint(*button);
  events_.Raise(button->id(), Event::LeftDown);
}

void Form::OnLeftRelease() {
  if (PushButton* held = HeldButton()) {
    const bool inside = pointer_ && held->Contains(pointer_->x, pointer_->y);
    const bool clicked = held->OnRelease(inside);
    Repaint(*held);
    events_.Raise(held->id(), Event::LeftUp);
    if (clicked) events_.Raise(held->id(), Event::Clicked);
    return;
  }
  RaiseOnCanvas(Event::LeftUp);
}

void Form::KeyPressed(Key key, std::int32_t modifiers) {
  const ControlId before = focus_.focused();
  switch (MainWindowKeyAction(description_, key, modifiers)) {
    case KeyAction::FocusNext:
      focus_.Tab(false);
      return MoveFocus(before);
    case KeyAction::FocusPrevious:
      focus_.Tab(true);
      return MoveFocus(before);
    case KeyAction::Close:
      return RequestClose();
    case KeyAction::ClickDefault:
      if (const auto button = DefaultButton(description_)) {
        events_.Raise(*button, Event::Clicked);
      }
      return;
    case KeyAction::Swallow:
      return;
    case KeyAction::Pass:
      break;
  }
  events_.Raise(before, Event::KeyDown);
  PushButton* focused = Focused();
  if (focused != nullptr && PushesFocusedButton(key, modifiers) &&
      focused->OnSpaceDown()) {
    Repaint(*focused);
  }
}

void Form::KeyReleased(Key key) {
  events_.Raise(focus_.focused(), Event::KeyUp);
  PushButton* focused = Focused();
  if (focused != nullptr && ReleasesFocusedButton(key) && focused->OnSpaceUp()) {
    Repaint(*focused);
    events_.Raise(focused->id(), Event::Clicked);
  }
}

// Activation hands the focus back to the button that had it: the tracker
// never lets it go, so only the marks and the events follow.
void Form::KeyboardFocus(bool focused) {
  if (focused == active_) return;
  active_ = focused;
  ShowFocusMarks();
  events_.Raise(focus_.focused(), active_ ? Event::GotFocus : Event::LostFocus);
}

void Form::MoveFocus(ControlId from) {
  const ControlId to = focus_.focused();
  if (to == from) return;
  ShowFocusMarks();
  if (!active_) return;
  events_.Raise(from, Event::LostFocus);
  events_.Raise(to, Event::GotFocus);
}

void Form::ShowFocusMarks() {
  for (PushButton& b : buttons_) {
    b.ShowFocus(active_ && b.id() == focus_.focused());
    Repaint(b);
  }
}

void Form::RequestClose() {
  events_.Raise(ControlId::MainWindow, Event::CanClose);
  closed_ = true;
}

}  // namespace veskaro::wayland
