#include "ui/x11/x11_platform.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ui/linux/accessible/accessible_start.h"
#include "ui/posix/posix_clock.h"
#include "ui/posix/posix_scheduled_timer.h"
#include "ui/timer.h"
#include "ui/window_description.h"
#include "ui/x11/x11_accessible.h"
#include "ui/x11/x11_accessible_switch.h"
#include "ui/x11/x11_connection.h"
#include "ui/x11/x11_event_loop.h"
#include "ui/x11/x11_fatal_box.h"
#include "ui/x11/x11_form.h"
#include "ui/x11/x11_resources.h"
#include "ui/x11/x11_xsettings.h"

namespace veskaro::x11 {

namespace {

void WriteToErrorOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

// The Platform over Xlib: the event loop's sink as well, so that a draw call
// goes from the recorder through this one object to the canvas. Its members
// are in creation order, so that they go in reverse: the windows, then the
// resources, then the connection.
class X11Platform final : public Platform, public EventSink {
 public:
  X11Platform() = default;
  ~X11Platform() override = default;
  X11Platform(const X11Platform&) = delete;
  X11Platform& operator=(const X11Platform&) = delete;

  // The windowing layer's first step: false when there is no display.
  bool Open() {
    connection_ = Connection::Open();
    if (connection_) desktop_ = ReadDesktopSettings(*connection_);
    return connection_ != nullptr;
  }

  bool CreateMainWindow(EventDispatcher& events) override {
    if (!connection_) return false;
    events_ = &events;
    const unsigned long errors = Connection::ErrorCount();
    form_ = std::make_unique<Form>(*connection_, EnsureResources(), events, desktop_);
    // Creation errors arrive later; the round trip collects them now.
    XSync(connection_->display(), False);
    if (Connection::ErrorCount() != errors) {
      form_.reset();
      return false;
    }
    for (const ControlEntry& c : kWindowDescription.controls) {
      if (c.visible && c.kind != ControlKind::Timer) unpainted_.push_back(c.id);
    }
    timer_.OnWindowCreated();
    return true;
  }

  void ProcessPendingNotifications() override {
    if (connection_) DrainEvents(connection_->display(), *this);
  }
  void ShowMainWindow() override {
    if (form_) form_->Show();
  }
  int RunEventLoop() override {
    if (connection_) RunEvents(*connection_, platformTimer_.schedule(), *this);
    return 0;  // the quit code of a closed window
  }

  void ShowFatalBox(std::string_view caption, std::string_view text) override {
    WriteToErrorOutput(text);
    if (!connection_) return;
    // The drawing so far stays visible behind the box.
    if (form_) form_->canvas().ShowNow();
    connection_->ReportHeldKeysAsPresses();
    RunFatalBox(*connection_, EnsureResources().palette(), desktop_.scale, caption, text,
                [this](XEvent& e) {
                  if (form_) form_->DispatchBehindBox(e);
                });
  }

  void ReleaseWindowRecords() noexcept override {
    if (!form_) return;
    if (accessibility_) accessibility_->Detach();
    accessibleForm_.reset();
    if (events_ != nullptr) events_->Raise(ControlId::MainWindow, Event::WillBeDestroyed);
    timer_.OnWindowDestroyed();
    form_.reset();
  }
  void ReleaseResources() noexcept override {
    ReleaseWindowRecords();
    accessibility_.reset();
    resources_.reset();
    if (!connection_) return;
    connection_.reset();
    // Xft loaded fontconfig's configuration for us; nothing uses it now.
    FcFini();
  }
  [[noreturn]] void ExitProcess(int code) override {
    if (connection_) XFlush(connection_->display());
    std::fflush(nullptr);
    std::exit(code);
  }

  // ScreenPort
  void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                std::int32_t y2) override {
    if (form_) form_->canvas().DrawLine(x1, y1, x2, y2);
  }
  void ClearCanvas() override {
    if (form_) form_->canvas().Clear();
  }
  void SetTimerPeriod(std::int32_t ms) override { timer_.SetPeriod(ms); }

  // EventSink
  void Dispatch(XEvent& event) override {
    if (!form_) return;  // events for windows that are gone
    if (event.type == Expose) NotePaint(event.xexpose.window);
    if (KeyConsumed(event)) return;
    form_->Dispatch(event);
    if (accessibility_) accessibility_->Observe();
    if (form_->closed()) Close();
  }
  void Tick() override {
    if (events_ != nullptr) events_->Raise(ControlId::Clock1, Event::Tick);
  }
  bool Finished() const override { return finished_; }
  void Show() override {
    if (form_) form_->canvas().Show(MonotonicNow());
  }
  // Accessibility comes a while after the first paint of every control, so
  // that neither start-up nor the activation that follows it waits for the
  // libraries to load, and it is asked only once.
  void Settle() override {
    if (!form_) return;
    if (accessibilityStart_.painted() && !finishedStart_) FinishStart();
    if (accessibilityStart_.TakeDue(MonotonicNow())) StartAccessibility();
    if (accessibility_) accessibility_->Show();
  }
  void AddWaits(std::vector<pollfd>& fds, std::int64_t& limit) override {
    if (accessibility_) accessibility_->AddWaits(fds, limit);
    const std::int64_t now = MonotonicNow();
    for (const std::int64_t due :
         {accessibilityStart_.DueIn(now), form_ ? form_->canvas().ShowDueIn(now) : -1}) {
      if (due >= 0 && (limit < 0 || due < limit)) limit = due;
    }
  }
  void AfterWait(std::span<const pollfd> fds) override {
    if (accessibility_ && events_ != nullptr) accessibility_->AfterWait(fds, *events_);
  }

 private:
  Resources& EnsureResources() {
    if (!resources_)
      resources_ =
          std::make_unique<Resources>(*connection_, kWindowDescription, desktop_.scale);
    return *resources_;
  }
  void NotePaint(Window window) {
    if (unpainted_.empty()) return;
    for (const ControlEntry& c : kWindowDescription.controls) {
      if (c.visible && form_->WindowOf(c.id) == window) std::erase(unpainted_, c.id);
    }
    if (unpainted_.empty()) accessibilityStart_.Painted(MonotonicNow());
  }
  void StartAccessibility() {
    if (!DesktopWantsAccessibility(*connection_)) return;
    accessibleForm_ = std::make_unique<AccessibleForm>(*connection_, *form_);
    accessibility_ = accessible::Accessibility::Start(*accessibleForm_);
  }
  // Assistive technologies hear every key first, and may keep it.
  bool KeyConsumed(XEvent& event) {
    return (event.type == KeyPress || event.type == KeyRelease) && accessibility_ &&
           KeyConsumedBy(*accessibility_, event.xkey);
  }
  // What no control needs for its first paint comes after it.
  void FinishStart() {
    finishedStart_ = true;
    connection_->ReportHeldKeysAsPresses();
    form_->ShowPointers(EnsureResources());
  }
  // Closing destroys the window, and with the last window the loop ends.
  void Close() {
    ReleaseWindowRecords();
    finished_ = true;
  }

  std::unique_ptr<Connection> connection_;
  // Read once at start: a change while running waits for the next start.
  DesktopSettings desktop_;
  std::unique_ptr<Resources> resources_;
  ScheduledTimer platformTimer_;
  Timer timer_{platformTimer_, kWindowDescription.timer.period};
  std::unique_ptr<Form> form_;
  EventDispatcher* events_ = nullptr;
  bool finished_ = false;
  std::vector<ControlId> unpainted_;
  accessible::StartTime accessibilityStart_;  // from the first paint of every control
  bool finishedStart_ = false;
  // Last, so that they go first: the module's callbacks use the form and
  // the connection.
  std::unique_ptr<AccessibleForm> accessibleForm_;
  std::unique_ptr<accessible::Accessibility> accessibility_;
};

}  // namespace

}  // namespace veskaro::x11

namespace veskaro {

PlatformStart CreateX11Platform() {
  auto platform = std::make_unique<x11::X11Platform>();
  if (platform->Open()) return {std::move(platform), {}};
  return {nullptr, "veskaro: cannot open the X display \"" +
                       x11::Connection::DisplayName() + "\"; is DISPLAY set?\n"};
}

}  // namespace veskaro
