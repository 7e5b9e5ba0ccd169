/*
 * Runs the declared window's drawn buttons, focus, activation and close request, and raises the
 * controls' events through one EventRaiser. The constructor builds one slot for each visible
 * button, keeping its logical area and its device place. Backends feed input by one of two paths:
 * per-button calls in the button's own device pixels, or whole-window calls in logical pixels that
 * InButton converts. Each PushButton answer goes through Apply, which repaints on the
 * ButtonSurface and raises Clicked. After RequestClose or Destroyed, keys are ignored.
 */
#include "ui/drawn/form.h"

namespace veskaro::drawn {

namespace {

// Half-open: a rect with left 10 and width 20 holds x from 10 to 29, so adjoining buttons never
// both claim a pixel.
bool Contains(const Rect& r, Point p) {
  return p.x >= r.left && p.y >= r.top && p.x < r.right() && p.y < r.bottom();
}

}  // namespace

Form::Form(EventRaiser& events, ButtonSurface& surface, const Scale& scale,
           const WindowDescription& description)
    : events_(events),
      surface_(surface),
      description_(description),
      scale_(scale),
      focus_(description) {
  // Hidden buttons and other kinds get no slot, so SlotOf returns null for them and every call
  // naming them does nothing.
  for (const ControlEntry& c : description_.controls) {
    if (c.kind != ControlKind::Button || !c.visible) continue;
    const ButtonSettings* settings = description_.Button(c.id);
    const Rect place = scale_.ToDevice(c.rect);
    buttons_.push_back({c.id, c.rect, place,
                        PushButton(place.width, place.height, c.caption,
                                   settings != nullptr && settings->defaultButton)});
  }
}

void Form::SetScale(const Scale& scale) {
  scale_ = scale;
  // Only the device place is recomputed from the kept logical area. The held, pointer and focus
  // state in the slot and its PushButton carry over.
  for (ButtonSlot& slot : buttons_) {
    slot.place = scale_.ToDevice(slot.area);
    slot.button.Resize(slot.place.width, slot.place.height);
  }
  PaintButtons();
}

void Form::PaintButtons() {
  for (const ButtonSlot& slot : buttons_) Repaint(slot);
}

void Form::PaintButton(ControlId id) {
  if (const ButtonSlot* slot = SlotOf(id)) Repaint(*slot);
}

Form::ButtonSlot* Form::SlotOf(ControlId id) noexcept {
  for (ButtonSlot& slot : buttons_) {
    if (slot.id == id) return &slot;
  }
  return nullptr;
}

Form::ButtonSlot* Form::Held() noexcept {
  for (ButtonSlot& slot : buttons_) {
    if (slot.held) return &slot;
  }
  return nullptr;
}

const Form::ButtonSlot* Form::Held() const noexcept {
  // The non-const search does not modify anything, so it is reused here.
  return const_cast<Form*>(this)->Held();
}

std::optional<ControlId> Form::ButtonAt(Point at) const noexcept {
  // Where buttons overlap, the first declared wins.
  for (const ButtonSlot& slot : buttons_) {
    if (Contains(slot.area, at)) return slot.id;
  }
  return std::nullopt;
}

Point Form::InButton(const ButtonSlot& slot, Point at) const noexcept {
  return {scale_.ToDevice(at.x) - slot.place.left,
          scale_.ToDevice(at.y) - slot.place.top};
}

void Form::Apply(ButtonSlot& slot, ButtonChange change) {
  if (change.repaint) Repaint(slot);
  if (change.clicked) events_.Raise(slot.id, Event::Clicked);
}

// Pressing a button gives it the focus first, as a click on a native one does.
void Form::ButtonPressed(ControlId id, Point at) {
  // The focus moves before the press, so LostFocus and GotFocus are raised before LeftDown.
  ButtonSlot* slot = SlotOf(id);
  if (slot == nullptr) return;
  const ControlId before = focus_.focused();
  focus_.Focus(id);
  MoveFocus(before);
  slot->held = slot->pointerInside = true;
  Apply(*slot, slot->button.OnPress(at.x, at.y));
  events_.Raise(id, Event::LeftDown);
}

void Form::ButtonReleased(ControlId id, Point at) {
  ButtonSlot* slot = SlotOf(id);
  if (slot == nullptr) return;
  // Cleared even when the PushButton no longer counts itself held after losing the focus. LeftUp
  // is still raised then, but no click.
  slot->held = false;
  const ButtonChange change = slot->button.OnRelease(at.x, at.y);
  // LeftUp comes between the repaint and the click, as Apply cannot put it.
  if (change.repaint) Repaint(*slot);
  events_.Raise(id, Event::LeftUp);
  if (change.clicked) events_.Raise(id, Event::Clicked);
}

void Form::ButtonCrossed(ControlId id, bool inside) {
  if (ButtonSlot* slot = SlotOf(id)) Cross(*slot, inside);
}

void Form::Cross(ButtonSlot& slot, bool inside) {
  slot.pointerInside = inside;
  Apply(slot, slot.button.OnPointerCrossing(inside));
}

bool Form::PointerAt(std::optional<Point> at) {
  ButtonSlot* held = Held();
  if (held == nullptr) return false;
  // No point counts as outside, and a crossing is applied only when the side changes.
  const bool inside = at && Contains(held->area, *at);
  if (inside != held->pointerInside) Cross(*held, inside);
  return true;
}

bool Form::PressAt(Point at) {
  const std::optional<ControlId> id = ButtonAt(at);
  if (!id) return false;
  // ButtonAt found a slot, so SlotOf cannot return null here.
  ButtonPressed(*id, InButton(*SlotOf(*id), at));
  return true;
}

bool Form::ReleaseHeld(std::optional<Point> at) {
  ButtonSlot* held = Held();
  if (held == nullptr) return false;
  // (-1, -1) lies above and left of the button's own origin, so this release misses the button.
  ButtonReleased(held->id, at ? InButton(*held, *at) : Point{-1, -1});
  return true;
}

// A closed window takes no more keys, as on X11, where it is gone by then.
void Form::KeyPressed(Key key, std::int32_t modifiers, bool types) {
  if (closed_) return;
  const ControlId before = focus_.focused();
  // A key that the main window's key rules act on raises no KeyDown or Char. `before` keeps
  // KeyDown on the control that had the focus when the key came.
  if (ApplyKeyAction(MainWindowKeyAction(description_, key, modifiers), *this,
                     description_)) {
    return;
  }
  events_.Raise(before, Event::KeyDown);
  // A key that types raises Char after its KeyDown, as TranslateMessage does.
  if (types) events_.Raise(before, Event::Char);
  ButtonSlot* slot = Focused();
  if (slot != nullptr && PushesFocusedButton(key, modifiers)) {
    Apply(*slot, slot->button.OnSpaceDown());
  }
}

void Form::KeyReleased(Key key) {
  if (closed_) return;
  // KeyUp goes to the current focus even when the press was taken by a key rule.
  events_.Raise(focus_.focused(), Event::KeyUp);
  ButtonSlot* slot = Focused();
  if (slot != nullptr && ReleasesFocusedButton(key))
    Apply(*slot, slot->button.OnSpaceUp());
}

// Activation hands the focus back to the button that had it: the tracker
// never lets it go, so only the marks and the events follow.
bool Form::Activate(bool active) {
  if (active == active_) return false;
  active_ = active;
  ShowFocusMarks();
  events_.Raise(focus_.focused(), active_ ? Event::GotFocus : Event::LostFocus);
  return true;
}

void Form::MoveFocus(ControlId from) {
  const ControlId to = focus_.focused();
  if (to == from) return;
  // Marks are redrawn even when inactive, where they stay hidden. Focus events are raised only
  // while the window is active.
  ShowFocusMarks();
  if (!active_) return;
  events_.Raise(from, Event::LostFocus);
  events_.Raise(to, Event::GotFocus);
}

void Form::ShowFocusMarks() {
  for (ButtonSlot& slot : buttons_) {
    // ShowFocus(false) also cancels a held Space or mouse press on every unfocused button, so
    // deactivating the window drops a half-made press.
    Apply(slot, slot.button.ShowFocus(active_ && slot.id == focus_.focused()));
  }
}

void Form::StepFocus(bool backwards) {
  const ControlId before = focus_.focused();
  focus_.Tab(backwards);
  MoveFocus(before);
}

// Raises Clicked without touching the button's state or paint.
void Form::Click(ControlId button) { events_.Raise(button, Event::Clicked); }

void Form::RequestClose() {
  events_.Raise(ControlId::MainWindow, Event::CanClose);
  // Set after CanClose is raised, whatever its handlers did.
  closed_ = true;
}

void Form::Shown() { events_.Raise(ControlId::MainWindow, Event::Shown); }

void Form::Resized(Extent size) {
  // The first report always raises SizeChanged; a repeated size raises none.
  const bool changed =
      !size_ || size_->width != size.width || size_->height != size.height;
  size_ = size;
  if (changed) events_.Raise(ControlId::MainWindow, Event::SizeChanged);
}

}  // namespace veskaro::drawn
