/*
 * Drives the real dispatcher, recorder and timer from test inputs and logs every call they make on
 * the screen and platform timer. The constructor wires one Screen object as both screen port and
 * platform timer, attaches the recorder to the dispatcher and announces the timer's window. Apply
 * turns each Input into a raised event, a clock tick or a suspension change, and TakeCalls hands
 * over the log.
 */
#include "real_stack.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "ui/window_description.h"

namespace veskaro::model {

namespace {

// Indexed by the input's element value cast to int, so the order must follow that enumeration;
// kEventOf follows EventKind the same way.
constexpr std::array<ControlId, kElements> kControlOf{
    ControlId::MainWindow, ControlId::Clock1, ControlId::Button1, ControlId::Button2,
    ControlId::Canvas1};

constexpr std::array<Event, kEventKinds> kEventOf{
    Event::Created,     Event::PositionChanged, Event::SizeChanged, Event::Shown,
    Event::CanClose,    Event::WillBeDestroyed, Event::GotFocus,    Event::LostFocus,
    Event::KeyDown,     Event::KeyUp,           Event::Char,        Event::Clicked,
    Event::Tick,        Event::LeftDown,        Event::LeftUp,      Event::MouseMove,
    Event::DoubleClick, Event::RightDown,       Event::RightUp,     Event::Wheel};

// Names for ToString, indexed exactly like kControlOf and kEventOf.
constexpr std::array<const char*, kElements> kElementNames{"main window", "时钟1",
                                                           "按钮1", "按钮2", "画板1"};
constexpr std::array<const char*, kEventKinds> kEventNames{
    "created",      "position changed",
    "size changed", "shown",
    "can close",    "will be destroyed",
    "got focus",    "lost focus",
    "key down",     "key up",
    "char",         "clicked",
    "tick",         "left down",
    "left up",      "mouse move",
    "double click", "right down",
    "right up",     "wheel"};

}  // namespace

// A raise falls out of the switch into the shared formatting; element index 2, event index 11 and
// x 5, y 7, keys 0 print as "raise 按钮1 clicked (5, 7, keys 0)".
std::string ToString(const Input& in) {
  switch (in.kind) {
    case Input::PlatformTick:
      return "platform tick";
    case Input::Suspend:
      return "suspend";
    case Input::Resume:
      return "resume";
    case Input::Raise:
      break;
  }
  std::ostringstream out;
  out << "raise " << kElementNames[static_cast<int>(in.element)] << " "
      << kEventNames[static_cast<int>(in.event)] << " (" << in.x << ", " << in.y
      << ", keys " << in.keys << ")";
  return out.str();
}

// Members are built in declaration order, so screen_ and memory_ exist before timer_ and recorder_
// take them; screen_.timer then points back so SetTimerPeriod can forward to the timer.
RealStack::RealStack()
    : timer_(screen_, kWindowDescription.timer.period), recorder_(screen_, memory_) {
  screen_.timer = &timer_;
  events_.Attach(recorder_);
  // Paired with OnWindowDestroyed in Finish.
  timer_.OnWindowCreated();
}

RealStack::~RealStack() = default;

void RealStack::Apply(const Input& in) {
  switch (in.kind) {
    case Input::Raise:
      events_.Raise(kControlOf[static_cast<int>(in.element)],
                    kEventOf[static_cast<int>(in.event)], {in.x, in.y, in.keys});
      break;
    case Input::PlatformTick:
      // Like a real platform timer, ticks reach the clock only while Start was called more
      // recently than Stop.
      if (screen_.set) events_.Raise(ControlId::Clock1, Event::Tick);
      break;
    case Input::Suspend:
      events_.Suspend();
      break;
    case Input::Resume:
      events_.Resume();
      break;
  }
}

std::vector<Call> RealStack::TakeCalls() {
  std::vector<Call> taken;
  // The swap leaves screen_.calls empty, so each call is handed out once.
  taken.swap(screen_.calls);
  return taken;
}

void RealStack::Screen::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                 std::int32_t y2) {
  calls.push_back({Call::Line, x1, y1, x2, y2});
}

void RealStack::Screen::ClearCanvas() { calls.push_back({Call::Clear}); }

void RealStack::Screen::SetTimerPeriod(std::int32_t ms) {
  calls.push_back({Call::Period, ms});
  // Logged before forwarding, so the period entry comes before any call the timer makes in
  // response.
  timer->SetPeriod(ms);
}

void RealStack::Screen::Start(std::int32_t periodMs) {
  calls.push_back({Call::PlatformSet, periodMs});
  set = true;
}

void RealStack::Screen::Stop() {
  calls.push_back({Call::PlatformKill});
  set = false;
}

// Plain C heap, with malloc, realloc and free keeping their standard behaviour.
void* RealStack::Heap::Allocate(std::size_t bytes) noexcept { return std::malloc(bytes); }

void* RealStack::Heap::Reallocate(void* block, std::size_t bytes) noexcept {
  return std::realloc(block, bytes);
}

void RealStack::Heap::Free(void* block) noexcept { std::free(block); }

// Any fatal report in these tests is unexpected: the message, which need not end in a null, is
// printed by length and the process aborts.
void RealStack::Fatal::ReportFatalError(std::string_view message) {
  std::fprintf(stderr, "unexpected fatal report: %.*s\n",
               static_cast<int>(message.size()), message.data());
  std::abort();
}

}  // namespace veskaro::model
