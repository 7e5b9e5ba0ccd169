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
      seat_(connection.input()),
      shapes_(connection),
      focus_(description_) {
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
                           [this] { RequestClose(); });
  }
  if (frame_) frame_->SetActive(active_);
  window_->SetFrameTop(frame_ ? frame_->height() : 0);
}

void Form::LayOut() {
  textPixels_ = kTextPixels * scale_.factor();
  font_ = OpenFontFor(AllCaptions(description_), textPixels_);
  canvas_ = std::make_unique<Canvas>(*window_, scale_,
                                     description_.Control(ControlId::Canvas1).rect,
                                     description_.canvas);
  buttons_.clear();
  for (const ControlEntry& c : description_.controls) {
    if (c.kind != ControlKind::Button || !c.visible) continue;
    const ButtonSettings* settings = description_.Button(c.id);
    const Rect place = scale_.ToDevice(c.rect);
    buttons_.push_back(
        {c.id, c.rect, place,
         drawn::PushButton(place.width, place.height, c.caption,
                           settings != nullptr && settings->defaultButton)});
  }
  for (ButtonSlot& slot : buttons_) {
    slot.button.ShowFocus(active_ && slot.id == focus_.focused());
    Repaint(slot);
  }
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
  if (pointer_ && !HeldButton()) shapes_.Show(seat_, ShapeAtPointer());
}

void Form::Present() {
  if (window_->closeRequested() && !closed_) RequestClose();
  if (const auto scales = window_->Rescale()) Rescale(*scales);
  window_->Present();
  if (frame_) frame_->Present();
}

Form::~Form() {
  frame_.reset();
  seat_.Attach(nullptr, nullptr);
}

Form::ButtonSlot* Form::ButtonAt(Point at) noexcept {
  for (ButtonSlot& slot : buttons_) {
    if (Contains(slot.area, at)) return &slot;
  }
  return nullptr;
}

Form::ButtonSlot* Form::HeldButton() noexcept {
  for (ButtonSlot& slot : buttons_) {
    if (slot.held) return &slot;
  }
  return nullptr;
}

Form::ButtonSlot* Form::Focused() noexcept {
  for (ButtonSlot& slot : buttons_) {
    if (slot.id == focus_.focused()) return &slot;
  }
  return nullptr;
}

Point Form::InButton(const ButtonSlot& slot) const {
  if (!pointer_) return {-1, -1};
  return {scale_.ToDevice(pointer_->x) - slot.place.left,
          scale_.ToDevice(pointer_->y) - slot.place.top};
}

void Form::Apply(ButtonSlot& slot, drawn::ButtonChange change) {
  if (change.repaint) Repaint(slot);
  if (change.clicked) events_.Raise(slot.id, Event::Clicked);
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

void Form::Repaint(const ButtonSlot& slot) {
  Painter painter(window_->scene(), slot.place, font_.get(), textPixels_);
  slot.button.Paint(painter);
  window_->Changed(slot.place);
}

// The canvas keeps no hold on the pointer: under the compositor's implicit
// grab, positions beyond its area still arrive, and are dropped. A pressed
// button holds it, with its picture, and the canvas then gets nothing.
void Form::PointerAt(wl_fixed_t x, wl_fixed_t y) {
  const Scale& text = window_->scales().text;
  pointer_ = Point{PixelOf(x, text), PixelOf(y, text)};
  if (ButtonSlot* held = HeldButton()) {
    const bool inside = Contains(held->area, *pointer_);
    if (inside != held->pointerInside) {
      held->pointerInside = inside;
      Apply(*held, held->button.OnPointerCrossing(inside));
    }
    return;
  }
  shapes_.Show(seat_, ShapeAtPointer());
  const auto raised = RaiseOnCanvas(Event::MouseMove);
  if (raised && stroke_) stroke_ = raised;
}

void Form::PointerLeft() {
  pointer_.reset();
  if (ButtonSlot* held = HeldButton(); held && held->pointerInside) {
    held->pointerInside = false;
    Apply(*held, held->button.OnPointerCrossing(false));
  }
}

void Form::PointerButton(std::uint32_t button, bool pressed, std::uint32_t time) {
  if (button == BTN_LEFT) {
    if (pressed) return OnLeftPress(time);
    return OnLeftRelease(false);
  }
  if (button == BTN_RIGHT && !HeldButton()) {
    RaiseOnCanvas(pressed ? Event::RightDown : Event::RightUp);
  }
}

void Form::PointerCancelled() { OnLeftRelease(true); }

void Form::PointerWheel() {
  if (!HeldButton()) RaiseOnCanvas(Event::Wheel);
}

void Form::OnLeftPress(std::uint32_t time) {
  if (!pointer_) return;
  const std::optional<Point> p = OnCanvas();
  ButtonSlot* slot = p ? nullptr : ButtonAt(*pointer_);
  // Every press counts, as on X11, where each control is a window of its
  // own: one on a button or the face between two on the canvas makes no
  // double click of them.
  const ControlId under = p      ? ControlId::Canvas1
                          : slot ? slot->id
                                 : ControlId::MainWindow;
  const bool second = doubleClicks_.IsSecondPress(
      static_cast<std::uint64_t>(under), BTN_LEFT, time, pointer_->x, pointer_->y);
  if (p) {
    if (!second) stroke_ = p;
    RaiseOnCanvas(second ? Event::DoubleClick : Event::LeftDown);
    return;
  }
  if (slot == nullptr) return;
  const ControlId before = focus_.focused();
  focus_.Focus(slot->id);
  MoveFocus(before);
  slot->held = slot->pointerInside = true;
  const Point at = InButton(*slot);
  Apply(*slot, slot->button.OnPress(at.x, at.y));
  events_.Raise(slot->id, Event::LeftDown);
}

// A release beside the canvas raises nothing there, as on the other
// systems: the stroke goes on when the pointer comes back. A press its
// device can no longer release ends at the last place it was on the
// canvas, so that no move with the button up goes on with it.
void Form::OnLeftRelease(bool cancelled) {
  ButtonSlot* slot = HeldButton();
  if (slot == nullptr) {
    const std::optional<Point> stroke = std::exchange(stroke_, std::nullopt);
    if (!RaiseOnCanvas(Event::LeftUp) && cancelled && stroke) {
      events_.Raise(ControlId::Canvas1, Event::LeftUp,
                    {stroke->x, stroke->y, seat_.modifiers()});
    }
    return;
  }
  slot->held = false;
  const Point at = cancelled ? Point{-1, -1} : InButton(*slot);
  const drawn::ButtonChange change = slot->button.OnRelease(at.x, at.y);
  if (change.repaint) Repaint(*slot);
  events_.Raise(slot->id, Event::LeftUp);
  if (change.clicked) events_.Raise(slot->id, Event::Clicked);
}

// A closed window takes no more keys, as on X11, where it is gone by then.
void Form::KeyPressed(const KeyInput& key) {
  if (closed_) return;
  const ControlId before = focus_.focused();
  if (ApplyKeyAction(MainWindowKeyAction(description_, key.key, key.modifiers), *this)) {
    return;
  }
  events_.Raise(before, Event::KeyDown);
  // A key that types raises Char after its KeyDown, as on X11 and Windows.
  if (key.types) events_.Raise(before, Event::Char);
  ButtonSlot* focused = Focused();
  if (focused != nullptr && PushesFocusedButton(key.key, key.modifiers)) {
    Apply(*focused, focused->button.OnSpaceDown());
  }
}

void Form::KeyReleased(const KeyInput& key) {
  if (closed_) return;
  events_.Raise(focus_.focused(), Event::KeyUp);
  ButtonSlot* focused = Focused();
  if (focused != nullptr && ReleasesFocusedButton(key.key)) {
    Apply(*focused, focused->button.OnSpaceUp());
  }
}

// Activation hands the focus back to the button that had it: the tracker
// never lets it go, so only the marks and the events follow.
void Form::KeyboardFocus(bool focused) {
  if (focused == active_) return;
  active_ = focused;
  if (frame_) frame_->SetActive(focused);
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
  for (ButtonSlot& slot : buttons_) {
    Apply(slot, slot.button.ShowFocus(active_ && slot.id == focus_.focused()));
  }
}

void Form::StepFocus(bool backwards) {
  const ControlId before = focus_.focused();
  focus_.Tab(backwards);
  MoveFocus(before);
}

void Form::Click(ControlId button) { events_.Raise(button, Event::Clicked); }

void Form::RequestClose() {
  events_.Raise(ControlId::MainWindow, Event::CanClose);
  closed_ = true;
}

}  // namespace veskaro::wayland
