/*
 * Merges the seat's mouse, touch and pen events into one pointer for the sink. Each device keeps a
 * Place. Mouse events act at once, while touch and pen events are queued and replayed when their
 * frame ends. A press or release goes through stroke_, which decides which device holds the left
 * button. Show reports positions, and current_ records the device last shown.
 */
#include "ui/wayland/wayland_pointing.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <utility>

namespace veskaro::wayland {

namespace {

PressDevice Mouse(std::uint64_t number) { return {PressDevice::Kind::Mouse, number}; }
PressDevice PenDevice(std::uint64_t number) { return {PressDevice::Kind::Pen, number}; }

}  // namespace

std::optional<PressDevice> Pointing::current() const noexcept {
  if (!current_) return std::nullopt;
  return current_->device;
}

// Nothing reaches the sink for a device with no surface or no known position. A repeat of the same
// device, surface and position is dropped unless it came from a move, so a press where the sink
// already has the pointer sends only the Button.
void Pointing::Show(PressDevice device, const Place& place, bool moved) {
  if (place.surface == nullptr || !place.placed) return;
  const bool same =
      current_ && current_->device == device && current_->surface == place.surface;
  if (same && !moved && current_->x == place.x && current_->y == place.y) return;
  // Known before the sink hears: it asks which device to give a picture.
  const std::optional<Current> before =
      std::exchange(current_, Current{device, place.surface, place.x, place.y});
  // A new device over the same surface also counts as a change: the sink hears Left, then Entered
  // for that surface, before the position.
  if (!same) {
    if (before) sink_.Left(before->surface);
    sink_.Entered(place.surface);
  }
  sink_.At(place.surface, place.x, place.y);
}

void Pointing::Gone(PressDevice device, Place& place) {
  // Only the current device tells the sink it left. The place is cleared either way, so later
  // moves are ignored until the device is over a surface again.
  if (current_ && current_->device == device) {
    sink_.Left(current_->surface);
    current_.reset();
  }
  place = {};
}

void Pointing::Press(PressDevice device, const Place& place, std::uint32_t time,
                     std::uint32_t serial) {
  // Refused without a known place or stroke_'s consent. The sink gets the position before the
  // button, so the press lands where the device is.
  if (place.surface == nullptr || !place.placed || !stroke_.Press(device)) return;
  Show(device, place, false);
  sink_.Button(place.surface, BTN_LEFT, true, time, serial);
}

void Pointing::Release(PressDevice device, const Place& place, std::uint32_t time) {
  // Only the device stroke_ says held the press releases it, at its last place.
  if (!stroke_.Release(device)) return;
  Show(device, place, false);
  sink_.Button(place.surface, BTN_LEFT, false, time, 0);
}

void Pointing::Lose(PressDevice device, Place& place) {
  // A device that held the press ends it with Cancelled at its last place. Either way it is then
  // gone.
  if (stroke_.Lost(device)) {
    Show(device, place, false);
    sink_.Cancelled(place.surface);
  }
  Gone(device, place);
}

// --- the mouse ------------------------------------------------------------

void Pointing::MouseEntered(std::uint64_t mouse, SurfaceKey surface, Fixed x, Fixed y) {
  // Events that name another pointer object are ignored until it enters.
  mouse_ = mouse;
  mousePlace_ = {surface, x, y, true};
  if (stroke_.Moves(Mouse(mouse))) Show(Mouse(mouse), mousePlace_, true);
}

void Pointing::MouseMoved(std::uint64_t mouse, Fixed x, Fixed y) {
  if (mouse != mouse_ || mousePlace_.surface == nullptr) return;
  mousePlace_.x = x;
  mousePlace_.y = y;
  if (stroke_.Moves(Mouse(mouse))) Show(Mouse(mouse), mousePlace_, true);
}

void Pointing::MouseButton(std::uint64_t mouse, std::uint32_t button, bool pressed,
                           std::uint32_t time, std::uint32_t serial) {
  if (mouse != mouse_ || mousePlace_.surface == nullptr) return;
  // The left button is the shared press. Other buttons go straight to the sink, but only while
  // stroke_ lets this mouse move the pointer.
  if (button == BTN_LEFT) {
    if (pressed) return Press(Mouse(mouse), mousePlace_, time, serial);
    return Release(Mouse(mouse), mousePlace_, time);
  }
  if (!stroke_.Moves(Mouse(mouse))) return;
  Show(Mouse(mouse), mousePlace_, false);
  sink_.Button(mousePlace_.surface, button, pressed, time, serial);
}

void Pointing::MouseWheel(std::uint64_t mouse) {
  if (mouse != mouse_ || mousePlace_.surface == nullptr) return;
  if (!stroke_.Moves(Mouse(mouse))) return;
  Show(Mouse(mouse), mousePlace_, false);
  sink_.Wheel(mousePlace_.surface);
}

// Quirk: a compositor that lets a held button's pointer leave (sway when
// the output's scale changes) never sends its release.
void Pointing::MouseLeft(std::uint64_t mouse) {
  // Leaving with the left button held cancels the press instead of waiting for a release.
  if (mouse != mouse_) return;
  Lose(Mouse(mouse), mousePlace_);
}

// --- touch ----------------------------------------------------------------

void Pointing::TouchDown(std::int32_t id, SurfaceKey surface, Fixed x, Fixed y,
                         std::uint32_t time, std::uint32_t serial) {
  // Only a down carries the surface; every touch event waits for TouchFrame.
  touches_.push_back({TouchEvent::Kind::Down, id, surface, x, y, time, serial});
}

void Pointing::TouchMoved(std::int32_t id, Fixed x, Fixed y) {
  touches_.push_back({TouchEvent::Kind::Moved, id, nullptr, x, y, 0, 0});
}

void Pointing::TouchUp(std::int32_t id, std::uint32_t time) {
  touches_.push_back({TouchEvent::Kind::Up, id, nullptr, 0, 0, time, 0});
}

void Pointing::TouchFrame() {
  // Taken first: the sink's work may not add to what it goes through.
  const std::vector<TouchEvent> frame = std::exchange(touches_, {});
  for (const TouchEvent& event : frame) ApplyTouch(event);
}

// Only the first finger down counts, until it lifts; the others, and ids
// never down, are not heard. A finger that came down during another
// device's stroke stays the first, unheard, so that no second finger takes
// its place.
void Pointing::ApplyTouch(const TouchEvent& event) {
  if (event.kind == TouchEvent::Kind::Down) {
    if (finger_ || event.surface == nullptr) return;
    // The finger is kept even when stroke_ refuses the press, so later fingers stay unheard until
    // it lifts. Each finger gets a fresh device number.
    finger_ = Finger{event.id,
                     {PressDevice::Kind::Finger, ++fingers_},
                     {event.surface, event.x, event.y, true}};
    return Press(finger_->device, finger_->place, event.time, event.serial);
  }
  if (!finger_ || finger_->id != event.id) return;
  if (event.kind == TouchEvent::Kind::Moved) {
    finger_->place.x = event.x;
    finger_->place.y = event.y;
    // The finger moves the pointer only while it holds the press.
    if (stroke_.down() == finger_->device) Show(finger_->device, finger_->place, true);
    return;
  }
  // Release, leave, then forget the finger, so the next down can become the first.
  Release(finger_->device, finger_->place, event.time);
  Gone(finger_->device, finger_->place);
  finger_.reset();
}

void Pointing::TouchCancelled() {
  // Queued events are dropped unapplied.
  touches_.clear();
  if (!finger_) return;
  Lose(finger_->device, finger_->place);
  finger_.reset();
}

// --- pens -----------------------------------------------------------------

Pointing::Pen& Pointing::PenOf(std::uint64_t number) {
  // An unknown tool is added with an empty place, so its events queue even before Near.
  const auto known = std::find_if(pens_.begin(), pens_.end(),
                                  [&](const Pen& p) { return p.number == number; });
  if (known != pens_.end()) return *known;
  Pen pen;
  pen.number = number;
  pens_.push_back(pen);
  return pens_.back();
}

void Pointing::PenNear(std::uint64_t pen, SurfaceKey surface) {
  PenOf(pen).events.push_back({PenEvent::Kind::Near, surface, 0, 0, 0});
}

void Pointing::PenMoved(std::uint64_t pen, Fixed x, Fixed y) {
  PenOf(pen).events.push_back({PenEvent::Kind::Moved, nullptr, x, y, 0});
}

void Pointing::PenDown(std::uint64_t pen, std::uint32_t serial) {
  PenOf(pen).events.push_back({PenEvent::Kind::Down, nullptr, 0, 0, serial});
}

void Pointing::PenUp(std::uint64_t pen) {
  PenOf(pen).events.push_back({PenEvent::Kind::Up, nullptr, 0, 0, 0});
}

void Pointing::PenAway(std::uint64_t pen) {
  PenOf(pen).events.push_back({PenEvent::Kind::Away, nullptr, 0, 0, 0});
}

void Pointing::PenFrame(std::uint64_t pen, std::uint32_t time) {
  Pen& p = PenOf(pen);
  // Taken before applying, as for touch. Every event of the frame gets the frame's time.
  const std::vector<PenEvent> frame = std::exchange(p.events, {});
  for (const PenEvent& event : frame) ApplyPen(p, event, time);
}

// A tip heard only over a surface, where the pen is known to be.
void Pointing::ApplyPen(Pen& pen, const PenEvent& event, std::uint32_t time) {
  const PressDevice device = PenDevice(pen.number);
  switch (event.kind) {
    case PenEvent::Kind::Near:
      // The coordinates stay unknown until the first move, so a tip down before any move is
      // refused by Press.
      pen.place = {event.surface, 0, 0, false};
      return;
    case PenEvent::Kind::Moved:
      // A move with no surface, before Near or after Away, is ignored.
      if (pen.place.surface == nullptr) return;
      pen.place = {pen.place.surface, event.x, event.y, true};
      if (stroke_.Moves(device)) Show(device, pen.place, true);
      return;
    case PenEvent::Kind::Down:
      return Press(device, pen.place, time, event.serial);
    case PenEvent::Kind::Up:
      return Release(device, pen.place, time);
    case PenEvent::Kind::Away:
      return Lose(device, pen.place);
  }
}

void Pointing::PenGone(std::uint64_t pen) {
  const auto known = std::find_if(pens_.begin(), pens_.end(),
                                  [&](const Pen& p) { return p.number == pen; });
  // A tool never heard is ignored. Otherwise its press is ended and its queued events go with it.
  if (known == pens_.end()) return;
  Lose(PenDevice(pen), known->place);
  pens_.erase(known);
}

}  // namespace veskaro::wayland
