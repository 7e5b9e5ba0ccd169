/*
 * Turns X events for the main window, its canvas and its button child windows into control events.
 * Construction makes one child window per visible button, maps the children, then places the main
 * window and keeps whether a window manager was found. Dispatch drops forged input and sends each
 * event type to its handler. Canvas pointer events are turned into logical pixels and raised
 * straight on the dispatcher. Button, key, focus, map, resize, close and destroy events go through
 * the drawn form, which paints buttons back through PaintButton. While the fatal box is up,
 * DispatchBehindBox passes on only repaints and focus changes.
 */
#include "ui/x11/x11_form.h"

#include <optional>

#include "ui/keys.h"
#include "ui/x11/x11_keys.h"
#include "ui/x11/x11_xlib.h"

namespace veskaro::x11 {

namespace {

// Any client on the display can forge input with XSendEvent (send_event is
// then set); like terminals, the program ignores such input.
bool IsForgedInput(const XEvent& event) {
  // Only pointer and key events count as input, so exposure, focus and structure events are
  // handled even when another client sent them.
  switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
    case KeyPress:
    case KeyRelease:
      return event.xany.send_event;
    default:
      return false;
  }
}

// Only Control, Shift and Mod1 are kept: a state with ControlMask and ShiftMask gives kCtrl |
// kShift, and every other modifier bit is ignored.
std::int32_t KeysOf(unsigned state) {
  std::int32_t keys = 0;
  if (state & ControlMask) keys |= kCtrl;
  if (state & ShiftMask) keys |= kShift;
  if (state & Mod1Mask) keys |= kAlt;
  return keys;
}

// The left button gives DoubleClick when the detector judged it a second press, both wheel buttons
// give the same Wheel event, and any other button gives no event.
std::optional<Event> PressEvent(unsigned button, bool second) {
  switch (button) {
    case kLeftButton:
      return second ? Event::DoubleClick : Event::LeftDown;
    case kRightButton:
      return Event::RightDown;
    case kWheelUp:
    case kWheelDown:
      return Event::Wheel;
    default:
      return std::nullopt;
  }
}

// Wheel buttons give no release event here, so one wheel notch yields a single Wheel event from
// its press.
std::optional<Event> ReleaseEvent(unsigned button) {
  switch (button) {
    case kLeftButton:
      return Event::LeftUp;
    case kRightButton:
      return Event::RightUp;
    default:
      return std::nullopt;
  }
}

// Focus changes that come from keyboard grabs, or that only follow the
// pointer, leave the window's activation as it was.
bool ChangesActivation(const XFocusChangeEvent& event) {
  // NotifyInferior covers focus moving between the main window and a window inside it, which
  // leaves the window as a whole just as active as it was.
  return event.mode != NotifyGrab && event.mode != NotifyUngrab &&
         event.detail != NotifyPointer && event.detail != NotifyInferior;
}

}  // namespace

// description_ is bound by its default initializer before main_ and canvas_ are built from it,
// because it is declared above them in the class.
Form::Form(const Connection& connection, Resources& resources, EventDispatcher& events,
           const DesktopSettings& desktop)
    : connection_(connection),
      events_(events),
      scale_(desktop.scale),
      main_(connection, resources.palette(), description_, scale_),
      canvas_(connection, resources.palette(), main_.window(), scale_,
              description_.Control(ControlId::Canvas1).rect, description_.canvas),
      form_(events, *this, scale_, description_),
      doubleClicks_(desktop.doubleClicks) {
  const ButtonStyle style{resources.captionFont(), resources.text()};
  buttons_.reserve(description_.controls.size());
  // X puts each new child on top, so the first declared is made last.
  for (auto c = description_.controls.rbegin(); c != description_.controls.rend(); ++c) {
    // Hidden buttons get no window, so WindowOf returns None for them and ShowPointers skips them.
    if (c->kind != ControlKind::Button || !c->visible) continue;
    buttons_.push_back({c->id, ButtonWindow(connection, resources.palette(), style,
                                            main_.window(), scale_.ToDevice(c->rect))});
  }
  // This maps the canvas and the buttons now; the main window itself stays unmapped until Show.
  XMapSubwindows(connection.display(), main_.window());
  // Placing can block for up to the frame-answer timeout while a window manager is asked for its
  // frame.
  main_.Place();
  managed_ = main_.managed();  // asked once, by the placing
}

void Form::Dispatch(XEvent& event) {
  if (IsForgedInput(event)) return;
  switch (event.type) {
    case Expose:
      return Repaint(event.xexpose);
    case ButtonPress:
      return OnPress(event.xbutton);
    case ButtonRelease:
      return OnRelease(event.xbutton);
    case MotionNotify:
      return OnMotion(event.xmotion);
    case EnterNotify:
    case LeaveNotify:
      return OnCrossing(event.xcrossing);
    case KeyPress:
      return OnKeyPress(event.xkey);
    case KeyRelease:
      return OnKeyRelease(event.xkey);
    case FocusIn:
    case FocusOut:
      return OnFocusChange(event.xfocus);
    case MapNotify:
      return OnMapped(event.xmap);
    case ConfigureNotify:
      return OnConfigured(event.xconfigure);
    case DestroyNotify:
      return OnDestroyed(event.xdestroywindow);
    case PropertyNotify:
      return main_.OnPropertyChange(event.xproperty);
    case ClientMessage:
      return OnClientMessage(event.xclient);
    case MappingNotify:
      return OnMappingChange(event.xmapping);
    default:
      return;
  }
}

// Behind the box, input, resizing, closing and destruction are not acted on; only repainting and
// the active state are kept up to date.
void Form::DispatchBehindBox(XEvent& event) {
  if (event.type == Expose) return Repaint(event.xexpose);
  if (event.type == FocusIn || event.type == FocusOut) OnFocusChange(event.xfocus);
}

const Form::ButtonSlot* Form::ButtonOf(Window window) const noexcept {
  for (const ButtonSlot& slot : buttons_) {
    if (slot.window.window() == window) return &slot;
  }
  return nullptr;
}

// The place goes unused, since each button paints into its own child window.
void Form::PaintButton(ControlId id, const Rect&, const drawn::PushButton& button) {
  for (ButtonSlot& slot : buttons_) {
    if (slot.id == id) slot.window.Paint(button);
  }
}

// Controls without a window of their own keep the pointer of their parent, as X uses a parent's
// cursor for a window with none.
void Form::ShowPointers(Resources& resources) {
  Display* d = connection_.display();
  XDefineCursor(d, main_.window(), resources.pointer(PointerShape::Arrow));
  for (const ControlEntry& c : description_.controls) {
    const Window w = WindowOf(c.id);
    if (w != None) XDefineCursor(d, w, resources.pointer(c.pointer));
  }
}

Window Form::WindowOf(ControlId id) const noexcept {
  if (id == ControlId::MainWindow) return main_.window();
  if (id == ControlId::Canvas1) return canvas_.window();
  for (const ButtonSlot& slot : buttons_) {
    if (slot.id == id) return slot.window.window();
  }
  return None;
}

// The canvas repaints each exposed rectangle, while a button is repainted whole, once, on the last
// event of an exposure series (count 0).
void Form::Repaint(const XExposeEvent& exposed) {
  if (exposed.window == canvas_.window()) return canvas_.Repaint(exposed);
  const ButtonSlot* slot = ButtonOf(exposed.window);
  if (slot != nullptr && exposed.count == 0) form_.PaintButton(slot->id);
}

void Form::Show() { main_.Show(); }

static_assert(
    !kWindowDescription.window.dragByClientArea,
    "a press beside the controls does nothing; a drag would need _NET_WM_MOVERESIZE");

void Form::OnPress(const XButtonEvent& event) {
  // Only buttons numbered up to kRightButton go to the detector, so wheel presses never count as a
  // first or second click.
  const bool second = event.button <= kRightButton &&
                      doubleClicks_.IsSecondPress(event.window, event.button, event.time,
                                                  event.x, event.y);
  if (event.window == canvas_.window()) {
    if (const auto e = PressEvent(event.button, second)) {
      OnCanvasPointer(*e, event.x, event.y, event.state);
    }
  } else if (const ButtonSlot* slot = ButtonOf(event.window)) {
    // Buttons react to the left button only, with coordinates relative to the button's own window.
    if (event.button == kLeftButton) form_.ButtonPressed(slot->id, {event.x, event.y});
  }
}

void Form::OnRelease(const XButtonEvent& event) {
  if (event.window == canvas_.window()) {
    if (const auto e = ReleaseEvent(event.button)) {
      OnCanvasPointer(*e, event.x, event.y, event.state);
    }
  } else if (const ButtonSlot* slot = ButtonOf(event.window)) {
    if (event.button == kLeftButton) form_.ButtonReleased(slot->id, {event.x, event.y});
  }
}

void Form::OnMotion(XMotionEvent& event) {
  // Motion over the buttons is ignored; their hover state comes from crossing events instead.
  if (event.window != canvas_.window()) return;
  OnCanvasPointer(Event::MouseMove, event.x, event.y, event.state);
}

// The canvas keeps no hold on the pointer: under a grab, events beyond its
// area still arrive here, and are dropped as Windows would not send them.
// A device pixel belongs to the logical pixel whose scaled span holds it.
void Form::OnCanvasPointer(Event event, int x, int y, unsigned state) {
  const std::int32_t lx = scale_.ToLogical(x), ly = scale_.ToLogical(y);
  if (!InsideCanvas(description_, lx, ly)) return;
  events_.Raise(ControlId::Canvas1, event, {lx, ly, KeysOf(state)});
}

void Form::OnCrossing(const XCrossingEvent& event) {
  const ButtonSlot* slot = ButtonOf(event.window);
  // Crossings caused by grabs leave the button's hover state alone.
  if (slot != nullptr && !IsGrabCrossing(event)) {
    form_.ButtonCrossed(slot->id, event.type == EnterNotify);
  }
}

void Form::OnKeyPress(XKeyEvent& event) {
  // Index 0 gives the unshifted keysym, so a shifted and an unshifted press map to the same Key
  // and the modifiers travel apart in KeysOf.
  const KeySym sym = XLookupKeysym(&event, 0);
  char typed[8];
  // Only whether the key produces any text matters; the characters put in the buffer are
  // discarded.
  const bool types = XLookupString(&event, typed, sizeof typed, nullptr, nullptr) > 0;
  form_.KeyPressed(KeyOf(sym), KeysOf(event.state), types);
}

void Form::OnKeyRelease(XKeyEvent& event) {
  form_.KeyReleased(KeyOf(XLookupKeysym(&event, 0)));
}

static_assert(
    !kWindowDescription.window.keepCaptionActive,
    "the window manager draws the caption by the focus; nothing here asks otherwise");

void Form::OnFocusChange(const XFocusChangeEvent& event) {
  // Only the main window's own focus changes count, and ChangesActivation filters out grabs and
  // pointer or inferior details.
  if (event.window != main_.window() || !ChangesActivation(event)) return;
  form_.Activate(event.type == FocusIn);
}

void Form::OnMapped(const XMapEvent& event) {
  if (event.window != main_.window()) return;
  form_.Shown();
  // Quirk: showing activates the window; without a window manager nobody else would.
  if (!managed_) {
    // RevertToParent: if the window later goes away, focus falls back to its parent, the root.
    XSetInputFocus(connection_.display(), main_.window(), RevertToParent, CurrentTime);
  }
}

// Quirk: under a window manager only its own (synthetic) notices give the
// place on the screen; the server's are relative to the frame around us.
void Form::OnConfigured(const XConfigureEvent& event) {
  if (event.window != main_.window()) return;
  // Without a window manager the server's own notices already give screen positions, so they are
  // used too.
  if (event.send_event || !managed_) {
    const ScreenPoint at{event.x, event.y};
    // placedAt_ starts empty, so the first position noticed always raises PositionChanged; after
    // that, only a real move does.
    if (at != placedAt_) events_.Raise(ControlId::MainWindow, Event::PositionChanged);
    placedAt_ = at;
  }
  // The size is passed on for every notice from the main window, synthetic or not.
  form_.Resized({event.width, event.height});
}

void Form::OnClientMessage(const XClientMessageEvent& message) {
  if (message.window == main_.window() && main_.IsCloseRequest(message)) {
    form_.RequestClose();
  }
}

// Another client may destroy the window; that ends the program like closing.
void Form::OnDestroyed(const XDestroyWindowEvent& event) {
  // Destruction of a button or canvas window is not treated as closing.
  if (event.window == main_.window()) form_.Destroyed();
}

// Keeps XLookupKeysym and XLookupString in step when the keyboard mapping changes.
void Form::OnMappingChange(XMappingEvent& event) { XRefreshKeyboardMapping(&event); }

}  // namespace veskaro::x11
