#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ui/linux/accessible/accessible_start.h"
#include "ui/posix/posix_clock.h"
#include "ui/posix/posix_scheduled_timer.h"
#include "ui/timer.h"
#include "ui/wayland/wayland_accessible.h"
#include "ui/wayland/wayland_connection.h"
#include "ui/wayland/wayland_event_loop.h"
#include "ui/wayland/wayland_fatal_box.h"
#include "ui/wayland/wayland_form.h"
#include "ui/wayland/wayland_module.h"

namespace veskaro::wayland {

namespace {

// The Platform over a Wayland connection, and the loop's sink. Its members
// are in creation order, so that they go in reverse: the window, then the
// connection.
class WaylandPlatform final : public Platform, public EventSink {
 public:
  explicit WaylandPlatform(std::unique_ptr<Connection> connection)
      : connection_(std::move(connection)) {}
  WaylandPlatform(const WaylandPlatform&) = delete;
  WaylandPlatform& operator=(const WaylandPlatform&) = delete;
  ~WaylandPlatform() override = default;

  bool CreateMainWindow(EventDispatcher& events) override {
    events_ = &events;
    connection_->input().FindTablets(connection_->display());
    form_ = Form::Create(*connection_, events);
    if (!form_) return false;
    timer_.OnWindowCreated();
    return true;
  }
  void ProcessPendingNotifications() override {
    if (connection_) DrainEvents(*connection_, *this);
  }
  void ShowMainWindow() override {
    if (form_) form_->Show();
  }
  int RunEventLoop() override {
    RunEvents(*connection_, platformTimer_.schedule(), *this);
    return 0;  // the quit code of a closed window
  }

  // The text goes to the error output too, as the X11 program writes it.
  void ShowFatalBox(std::string_view caption, std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    RunFatalBox(*connection_, form_ ? &form_->window() : nullptr, caption, text, *this);
  }
  void ReleaseWindowRecords() noexcept override {
    if (!form_) return;
    if (accessibility_) accessibility_->Detach();
    connection_->input().Attach(nullptr, nullptr);
    accessibleInput_.reset();
    accessibleForm_.reset();
    if (events_ != nullptr) events_->Raise(ControlId::MainWindow, Event::WillBeDestroyed);
    timer_.OnWindowDestroyed();
    form_.reset();
  }
  void ReleaseResources() noexcept override {
    ReleaseWindowRecords();
    accessibility_.reset();
    connection_.reset();
    // Cairo's font caches hold fontconfig's patterns, and fontconfig keeps
    // the configuration it loaded for them: nothing uses either now.
    cairo_debug_reset_static_data();
    FcFini();
  }
  [[noreturn]] void ExitProcess(int code) override {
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
  void Tick() override {
    if (events_ != nullptr) events_->Raise(ControlId::Clock1, Event::Tick);
  }
  bool Finished() const override { return finished_ || (form_ && form_->closed()); }
  void Show() override {
    connection_->input().InputHandled();
    if (form_) form_->Present();
    if (form_ && form_->closed()) Close();
  }
  // Accessibility comes a while after the window's first picture, so that
  // neither start-up nor the activation that follows it waits for the
  // libraries to load, and it is asked only once.
  void Settle() override {
    if (!form_) return;
    const std::int64_t now = MonotonicNow();
    if (form_->window().shown()) accessibilityStart_.Painted(now);
    if (accessibilityStart_.TakeDue(now)) StartAccessibility();
    if (accessibility_) accessibility_->Show();
  }
  void AddWaits(std::vector<pollfd>& fds, std::int64_t& limit) override {
    if (accessibility_) accessibility_->AddWaits(fds, limit);
    const std::int64_t now = MonotonicNow();
    for (const std::int64_t due :
         {accessibilityStart_.DueIn(now), connection_->input().RepeatDueIn(now),
          form_ ? form_->window().DiscardDueIn(now) : -1}) {
      if (due >= 0 && (limit < 0 || due < limit)) limit = due;
    }
  }
  // A key held down repeats from here, as the loop's own timer.
  void AfterWait(std::span<const pollfd> fds) override {
    if (accessibility_ && events_ != nullptr) accessibility_->AfterWait(fds, *events_);
    if (form_ && !form_->closed()) connection_->input().Repeat(MonotonicNow());
  }
  // As the X11 program leaves on a lost server: one line, and at once,
  // since nothing of the connection can be released cleanly now.
  [[noreturn]] void Lost() override {
    const std::string line = "veskaro: lost the connection to the Wayland compositor \"" +
                             Connection::DisplayName() + "\"\n";
    [[maybe_unused]] const ssize_t written =
        write(STDERR_FILENO, line.data(), line.size());
    _exit(1);
  }

 private:
  // Assistive technologies hear the keys before the form, through the seat.
  void StartAccessibility() {
    if (!DesktopWantsAccessibility()) return;
    accessibleForm_ = std::make_unique<AccessibleForm>(*form_);
    accessibility_ = accessible::Accessibility::Start(*accessibleForm_);
    if (!accessibility_) return;
    Seat& seat = connection_->input();
    accessibleInput_ =
        std::make_unique<AccessibleInput>(*form_, seat.keyboard(), *accessibility_);
    seat.Attach(form_->window().surface(), accessibleInput_.get());
  }
  // Closing destroys the window, and with the last window the loop ends.
  void Close() {
    ReleaseWindowRecords();
    finished_ = true;
  }

  std::unique_ptr<Connection> connection_;
  ScheduledTimer platformTimer_;
  Timer timer_{platformTimer_, kWindowDescription.timer.period};
  std::unique_ptr<Form> form_;
  EventDispatcher* events_ = nullptr;
  bool finished_ = false;
  accessible::StartTime accessibilityStart_;  // from the window's first picture
  // Last, so that they go first: the module's callbacks use the form.
  std::unique_ptr<AccessibleForm> accessibleForm_;
  std::unique_ptr<accessible::Accessibility> accessibility_;
  std::unique_ptr<AccessibleInput> accessibleInput_;
};

}  // namespace

PlatformStart StartPlatform() {
  std::string failure;
  auto connection = Connection::Open(failure);
  if (!connection) return {nullptr, failure};
  return {std::make_unique<WaylandPlatform>(std::move(connection)), {}};
}

}  // namespace veskaro::wayland
