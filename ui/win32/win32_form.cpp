/*
 * Builds the main window and its controls from the window description: it sizes the window at the
 * screen's DPI, then resizes and places it at the window's own DPI once it exists. Each control's
 * handle sits in controls_ at the same index as its entry in the description, and every lookup and
 * the layout rely on that. Handle turns messages into the window's events through the
 * EventDispatcher, passes button clicks and focus changes on as the controls' events, and answers
 * a DPI change with new layout, fonts and icons. Create must come before Show; final destruction
 * drops the child handles and ends the message loop.
 */
#include "ui/win32/win32_form.h"

#include <algorithm>
#include <utility>

#include "ui/controls_extent.h"
#include "ui/start_position.h"
#include "ui/win32/win32_styles.h"
#include "ui/win32/win32_wide_text.h"
#include "ui/win32/win32_window_classes.h"

namespace veskaro::win32 {

namespace {

HMENU ChildId(std::size_t index) {
  // Ids start at 1, so the control at index 0 gets id 1; CreateControl numbers the timer and the
  // canvas the same way.
  return reinterpret_cast<HMENU>(static_cast<INT_PTR>(index + 1));
}

// The top-left corner of an outer rectangle of `size` at `scale`, placed on
// the screen by the rule of the declared window.
ScreenPoint StartAt(const WindowSettings& s, SIZE size, const Scale& scale) {
  // A copy whose declared size is replaced by the real outer size in device pixels, so the
  // placement rule centres or aligns the window as it really is.
  WindowSettings sized = s;
  sized.width = size.cx;
  sized.height = size.cy;
  // The primary screen's metrics, whatever the scale.
  return StartPosition(sized, GetSystemMetrics(SM_CXSCREEN),
                       GetSystemMetrics(SM_CYSCREEN), scale);
}

SIZE SizeOf(const RECT& r) { return {r.right - r.left, r.bottom - r.top}; }

// Moves and resizes that keep the stacking order and never activate the window.
constexpr UINT kQuietly = SWP_NOZORDER | SWP_NOACTIVATE;

}  // namespace

Form::Form(HINSTANCE instance, const WindowClasses& classes, const Dpi& dpi,
           WindowIcons& icons, EventDispatcher& events,
           const WindowDescription& description) noexcept
    : instance_(instance),
      classes_(classes),
      dpi_(dpi),
      icons_(icons),
      events_(events),
      description_(description),
      focus_(description),
      timer_(events, description.timer),
      canvas_(description.canvas, description.Control(ControlId::Canvas1).pointer) {}

Form::~Form() {
  // The windows go first, while every object their last messages reach exists.
  window_.reset();
}

bool Form::Create() {
  // Stops at the first failure; windows made before it stay and go with the main window.
  if (!CreateWindowItself()) return false;
  for (std::size_t i = 0; i < description_.controls.size(); ++i) {
    if (!CreateControl(i)) return false;
  }
  // Only after the canvas has been created, because the pointer's size comes from the scale that
  // Create gives the canvas.
  canvas_.LoadPointer(instance_);
  StackAndShowControls();
  return true;
}

bool Form::CreateWindowItself() {
  const WindowSettings& s = description_.window;
  // The screen's DPI is the best guess until the window has its own.
  const Scale screen = dpi_.ForScreen();
  // Outer size and position at the guessed scale; PlaceWindow corrects both below.
  const SIZE size = OuterSize(screen);
  const ScreenPoint at = StartAt(s, size, screen);
  CreateWindowExW(MainWindowExStyle(s), classes_.main.name(), Widen(s.title).c_str(),
                  MainWindowStyle(s), at.x, at.y, size.cx, size.cy, nullptr, nullptr,
                  instance_, this);
  // The return of CreateWindowExW is not kept: window_ is filled through Attach while the window
  // is being created, with this passed as its creation data.
  if (!window_) return false;
  // A window that must not move loses Move from its system menu.
  if (!s.movable) DeleteMenu(GetSystemMenu(window_.get(), FALSE), SC_MOVE, MF_BYCOMMAND);
  // The real DPI can differ from the screen's guess when the window opens on another monitor.
  scale_ = dpi_.ForWindow(window_.get());
  PlaceWindow();
  icons_.Apply(window_.get(), dpi_, scale_);
  font_ = CaptionFont(scale_);
  // FALSE: no redraw, as the window is still hidden.
  SendMessageW(window_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  return true;
}

// The declared outer size scaled, or larger where the frame at this scale
// would leave the controls too little room.
SIZE Form::OuterSize(const Scale& scale) const noexcept {
  const WindowSettings& s = description_.window;
  const Extent extent = ControlsExtent(description_);
  // The client rectangle that just holds the controls, widened by the frame at this scale; for
  // example, an extent of 400 x 300 at scale 1.5 gives a client area of 600 x 450 before the frame
  // is added.
  const RECT least =
      dpi_.Outer(RECT{0, 0, scale.ToDevice(extent.width), scale.ToDevice(extent.height)},
                 MainWindowStyle(s), MainWindowExStyle(s), scale);
  const SIZE needed = SizeOf(least);
  return {std::max<LONG>(scale.ToDevice(s.width), needed.cx),
          std::max<LONG>(scale.ToDevice(s.height), needed.cy)};
}

// At its outer size for its scale, placed by the outer size it really has.
void Form::PlaceWindow() noexcept {
  const SIZE wanted = OuterSize(scale_);
  RECT outer{};
  GetWindowRect(window_.get(), &outer);
  SIZE size = SizeOf(outer);
  // Resizes only on a difference, then reads the size back, so placement uses the size the window
  // really took.
  if (size.cx != wanted.cx || size.cy != wanted.cy) {
    SetWindowPos(window_.get(), nullptr, outer.left, outer.top, wanted.cx, wanted.cy,
                 kQuietly | SWP_NOREDRAW);
    GetWindowRect(window_.get(), &outer);
    size = SizeOf(outer);
  }
  const ScreenPoint at = StartAt(description_.window, size, scale_);
  // Moves only if the rule puts the corner elsewhere; SWP_NOSIZE keeps the size just set.
  if (at.x != outer.left || at.y != outer.top) {
    SetWindowPos(window_.get(), nullptr, at.x, at.y, 0, 0,
                 kQuietly | SWP_NOSIZE | SWP_NOREDRAW);
  }
}

bool Form::CreateControl(std::size_t index) {
  const ControlEntry& entry = description_.controls[index];
  const int id = static_cast<int>(index + 1);
  switch (entry.kind) {
    case ControlKind::Timer:
      // The timer gets device pixels; the canvas gets logical ones and the scale, because it
      // converts and later rescales by itself.
      if (!timer_.Create(instance_, classes_.timer.name(), window(),
                         scale_.ToDevice(entry.rect), id)) {
        return false;
      }
      controls_[index] = timer_.window();
      return true;
    case ControlKind::DrawPanel:
      if (!canvas_.Create(instance_, classes_.canvas.name(), window(), entry.rect, id,
                          scale_)) {
        return false;
      }
      controls_[index] = canvas_.window();
      return true;
    case ControlKind::Button:
      return CreateButton(index);
    case ControlKind::Window:
      // A window entry among the controls fails creation.
      return false;
  }
  // Reached only for a value outside the listed kinds.
  return false;
}

bool Form::CreateButton(std::size_t index) {
  const ControlEntry& entry = description_.controls[index];
  const ButtonSettings* settings = description_.Button(entry.id);
  // A button without settings in the description fails creation.
  if (settings == nullptr) return false;
  const Rect r = scale_.ToDevice(entry.rect);
  // Owned in buttons_; a system button class, so no creation data is passed.
  buttons_[index] = UniqueWindow(CreateWindowExW(
      0, L"BUTTON", Widen(entry.caption).c_str(), ButtonStyle(entry, *settings), r.left,
      r.top, r.width, r.height, window(), ChildId(index), instance_, nullptr));
  if (!buttons_[index]) return false;
  SendMessageW(buttons_[index].get(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()),
               FALSE);
  controls_[index] = buttons_[index].get();
  return true;
}

// Every control at its declared place at the current scale; the canvas
// rescales its picture and its pen on the way.
void Form::LayOutControls() noexcept {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const Rect& declared = description_.controls[i].rect;
    // The canvas is recognised by its handle and does its own SetWindowPos inside Rescale.
    if (controls_[i] == canvas_.window()) {
      canvas_.Rescale(instance_, declared, scale_);
      continue;
    }
    const Rect r = scale_.ToDevice(declared);
    SetWindowPos(controls_[i], nullptr, r.left, r.top, r.width, r.height, kQuietly);
  }
}

// The window and its buttons take `font`; the one they had goes after.
void Form::SetFonts(CaptionFont font) noexcept {
  // The handle is taken before the move, and the old font_ is released only after every window has
  // switched, so no window keeps a deleted font.
  const auto handle = reinterpret_cast<WPARAM>(font.get());
  SendMessageW(window_.get(), WM_SETFONT, handle, FALSE);
  for (const UniqueWindow& button : buttons_) {
    // TRUE redraws each button in the new font.
    if (button) SendMessageW(button.get(), WM_SETFONT, handle, TRUE);
  }
  font_ = std::move(font);
}

void Form::StackAndShowControls() noexcept {
  constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  HWND above = HWND_TOP;
  for (HWND control : controls_) {
    // Each control goes just below the one before it, so declaration order is the stacking order,
    // the first on top.
    SetWindowPos(control, above, 0, 0, 0, 0, kKeepPlace);
    above = control;
  }
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const ControlEntry& entry = description_.controls[i];
    // The timer is never shown; SW_SHOWNA shows without activating.
    const bool shown = entry.visible && entry.kind != ControlKind::Timer;
    ShowWindow(controls_[i], shown ? SW_SHOWNA : SW_HIDE);
  }
}

void Form::Show() noexcept { ShowWindow(window_.get(), SW_SHOW); }

std::optional<ControlId> Form::ControlOf(HWND window) const noexcept {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    // A null window never matches, even once controls_ has been cleared to nulls.
    if (window != nullptr && controls_[i] == window) return description_.controls[i].id;
  }
  return std::nullopt;
}

HWND Form::ControlWindow(ControlId id) const noexcept {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (description_.controls[i].id == id) return controls_[i];
  }
  // An id with no control gives null.
  return nullptr;
}

// By the path of the button's own click: its parent hears BN_CLICKED.
void Form::Click(ControlId id) {
  const HWND button = ControlWindow(id);
  if (button == nullptr) return;
  // GetDlgCtrlID returns the index + 1 id given at creation, as a real click would carry.
  const auto command = MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED);
  SendMessageW(window_.get(), WM_COMMAND, command, reinterpret_cast<LPARAM>(button));
}

// Goes through Handle, so CanClose is raised before the default handling closes the window.
void Form::RequestClose() { SendMessageW(window_.get(), WM_CLOSE, 0, 0); }

void Form::StepFocus(bool backwards) {
  // The tracker first learns the real focus, so Tab steps from the control the user is actually
  // on.
  if (const auto current = ControlOf(GetFocus())) focus_.Focus(*current);
  focus_.Tab(backwards);
  SetFocus(ControlWindow(focus_.focused()));
}

void Form::NoteFocus() {
  if (!window_) return;
  const std::optional<ControlId> now = ControlOf(GetFocus());
  // No change, no events; otherwise LostFocus for the old control comes before GotFocus for the
  // new.
  if (now == focusRaised_) return;
  if (focusRaised_) events_.Raise(*focusRaised_, Event::LostFocus);
  if (now) events_.Raise(*now, Event::GotFocus);
  focusRaised_ = now;
}

// The caption and the client area keep the system's own behaviour.
static_assert(!kWindowDescription.window.dragByClientArea,
              "a drag on the client area would need WM_NCHITTEST to answer HTCAPTION");
static_assert(!kWindowDescription.window.keepCaptionActive,
              "a caption kept active would need WM_NCACTIVATE answered as active");

LRESULT Form::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_COMMAND:
      return OnCommand(w, l);
    case WM_ACTIVATE:
      return OnActivate(w, l);
    case WM_SETFOCUS:
      return OnSetFocus();
    case WM_MOVE:
      // Raise raises first, then returns what the default handling gives.
      return Raise(Event::PositionChanged, message, w, l);
    case WM_SIZE:
      return Raise(Event::SizeChanged, message, w, l);
    case WM_SHOWWINDOW:
      // Only a window being shown raises Shown; hiding takes the default path alone.
      if (w) return Raise(Event::Shown, message, w, l);
      return DefWindowProcW(window_.get(), message, w, l);
    case WM_CLOSE:
      return Raise(Event::CanClose, message, w, l);
    case WM_DESTROY:
      return Raise(Event::WillBeDestroyed, message, w, l);
    case WM_DPICHANGED:
      return OnDpiChanged(w, l);
    case WM_SYSCOMMAND:
      // A refused command is swallowed: 0, with no default handling.
      if (RefusesSystemCommand(description_.window, w)) return 0;
      return DefWindowProcW(window_.get(), message, w, l);
    case WM_NCDESTROY:
      return OnNcDestroy(w, l);
    default:
      return DefWindowProcW(window_.get(), message, w, l);
  }
}

LRESULT Form::Raise(Event event, UINT message, WPARAM w, LPARAM l) {
  events_.Raise(ControlId::MainWindow, event);
  return DefWindowProcW(window_.get(), message, w, l);
}

LRESULT Form::OnCommand(WPARAM w, LPARAM l) {
  const auto control = ControlOf(reinterpret_cast<HWND>(l));
  if (HIWORD(w) == BN_CLICKED && control) events_.Raise(*control, Event::Clicked);
  return 0;
}

LRESULT Form::OnActivate(WPARAM w, LPARAM l) {
  // Remember the focus on the way out, to give it back on the way in.
  if (LOWORD(w) == WA_INACTIVE) {
    // Remembered in the tracker, for OnSetFocus to restore.
    if (const auto focused = ControlOf(GetFocus())) focus_.Focus(*focused);
    if (focusRaised_)
      events_.Raise(*std::exchange(focusRaised_, std::nullopt), Event::LostFocus);
    return DefWindowProcW(window_.get(), WM_ACTIVATE, w, l);
  }
  const LRESULT result = DefWindowProcW(window_.get(), WM_ACTIVATE, w, l);
  NoteFocus();  // the focus is back on its control now
  return result;
}

LRESULT Form::OnSetFocus() {
  // The window hands its own focus straight to the control last remembered.
  SetFocus(ControlWindow(focus_.focused()));
  return 0;
}

// Moved to a monitor of another DPI, or the DPI changed: the rectangle that
// Windows suggests, and everything inside laid out again at the new scale.
LRESULT Form::OnDpiChanged(WPARAM w, LPARAM l) {
  // The high word carries the vertical DPI.
  scale_ = Scale::FromDpi(HIWORD(w));
  // A null suggestion leaves the window where it is and only lays out the inside again.
  if (const auto* suggested = reinterpret_cast<const RECT*>(l)) {
    const SIZE size = SizeOf(*suggested);
    SetWindowPos(window_.get(), nullptr, suggested->left, suggested->top, size.cx,
                 size.cy, kQuietly);
  }
  // Controls first, then their fonts, then the icons, all at the new scale_.
  LayOutControls();
  SetFonts(CaptionFont(scale_));
  icons_.Apply(window_.get(), dpi_, scale_);
  return 0;
}

LRESULT Form::OnNcDestroy(WPARAM w, LPARAM l) {
  // The children are gone by now; their handles must not be used again.
  for (UniqueWindow& button : buttons_) button.Forget();
  // Cleared so ControlOf and ControlWindow find nothing in windows that no longer exist.
  controls_ = {};
  const LRESULT result = DefWindowProcW(window_.get(), WM_NCDESTROY, w, l);
  // The main window's end ends the message loop, with exit code 0.
  PostQuitMessage(0);
  return result;
}

}  // namespace veskaro::win32
