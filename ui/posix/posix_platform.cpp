/*
 * Implements what the POSIX platforms share: window creation and teardown order, the screen port
 * forwarded to the form's canvas, the timer's tick raised as an event, and the loop's extra waits
 * and wake-up limit. Teardown of the window's records is guarded by windowOpen_. ReleaseResources
 * releases the window first, so the accessibility module goes before the connection. Accessibility
 * starts from Settle once its start time falls due after the first picture.
 */
#include "ui/posix/posix_platform.h"

#include <cstdio>
#include <cstdlib>

#include "ui/posix/posix_clock.h"

namespace veskaro {

bool PosixPlatform::CreateMainWindow(EventDispatcher& events) {
  events_ = &events;
  if (!MakeForm(events)) return false;
  // Only a form that was made marks the window open, so a failed creation leaves
  // ReleaseWindowRecords nothing to undo.
  windowOpen_ = true;
  timer_.OnWindowCreated();
  return true;
}

void PosixPlatform::ShowFatalBox(std::string_view caption, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  RunFatalBox(caption, text);
}

void PosixPlatform::ReleaseWindowRecords() noexcept {
  if (!windowOpen_) return;
  windowOpen_ = false;
  if (accessibility_) accessibility_->Detach();
  DetachAccessibility();
  accessibleWindow_.reset();
  if (events_ != nullptr) events_->Raise(ControlId::MainWindow, Event::WillBeDestroyed);
  timer_.OnWindowDestroyed();
  DropForm();
}

void PosixPlatform::ReleaseResources() noexcept {
  ReleaseWindowRecords();
  accessibility_.reset();
  DropConnection();
}

void PosixPlatform::ExitProcess(int code) {
  std::fflush(nullptr);
  std::exit(code);
}

void PosixPlatform::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                             std::int32_t y2) {
  if (CanvasPort* c = canvas()) c->DrawLine(x1, y1, x2, y2);
}

void PosixPlatform::ClearCanvas() {
  if (CanvasPort* c = canvas()) c->Clear();
}

void PosixPlatform::Tick() {
  if (events_ != nullptr) events_->Raise(ControlId::Clock1, Event::Tick);
}

void PosixPlatform::Settle() {
  if (!windowOpen_) return;
  SettleBackend();
  if (accessibilityStart_.TakeDue(Now())) StartAccessibility();
  if (accessibility_) accessibility_->Show();
}

void PosixPlatform::AddWaits(std::vector<pollfd>& fds, std::int64_t& limit) {
  if (accessibility_) accessibility_->AddWaits(fds, limit);
  AddBackendWaits(fds);
  const std::int64_t now = Now();
  // For example, a limit of 16'000'000, an accessibility start due in 200'000'000 and a backend at
  // -1 give 16'000'000.
  limit = EarliestDue({limit, accessibilityStart_.DueIn(now), BackendDueIn(now)});
}

void PosixPlatform::AfterWait(std::span<const pollfd> fds) {
  if (accessibility_ && events_ != nullptr) accessibility_->AfterWait(fds, *events_);
  AfterBackendWait(fds);
}

std::int64_t PosixPlatform::Now() const { return MonotonicNow(); }

void PosixPlatform::Close() {
  ReleaseWindowRecords();
  finished_ = true;
}

// Asked once; a module that does not come up leaves the window unheard.
void PosixPlatform::StartAccessibility() {
  accessibleWindow_ = WantedAccessibleWindow();
  if (!accessibleWindow_) return;
  accessibility_ = accessible::Accessibility::Start(*accessibleWindow_);
  if (accessibility_) AttachAccessibility(*accessibility_);
}

std::int64_t EarliestDue(std::initializer_list<std::int64_t> dues) noexcept {
  std::int64_t earliest = -1;
  for (const std::int64_t due : dues) {
    // A negative due never wins, so {-1, -1} stays -1.
    if (due >= 0 && (earliest < 0 || due < earliest)) earliest = due;
  }
  return earliest;
}

}  // namespace veskaro
