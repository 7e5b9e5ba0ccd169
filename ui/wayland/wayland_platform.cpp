#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ui/linux/accessible/accessible_start.h"
#include "ui/linux/portal/settings_reader.h"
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
  WaylandPlatform(std::unique_ptr<Connection> connection,
                  std::unique_ptr<portal::SettingsReader> desktop, std::int64_t started)
      : connection_(std::move(connection)),
        desktop_(std::move(desktop)),
        started_(started) {}
  WaylandPlatform(const WaylandPlatform&) = delete;
  WaylandPlatform& operator=(const WaylandPlatform&) = delete;
  ~WaylandPlatform() override = default;

  bool CreateMainWindow(EventDispatcher& events) override {
    events_ = &events;
    // Fontconfig's configuration, which the window's text needs whatever
    // its size, loads while the portal answers.
    if (desktop_) FcInit();
    if (desktop_) desktop_->WaitUntilSettled(started_ + kSettingsPatience);
    connection_->input().FindTablets(connection_->display());
    form_ = Form::Create(*connection_, events, TextScale());
    if (desktop_) desktop_->TakeChanged();
    if (form_) form_->SetCursor(Cursor());
    if (!form_) return false;
    timer_.OnWindowCreated();
    return true;
  }
  void ProcessPendingNotifications() override {
    if (connection_) Survive([this] { DrainEvents(*connection_, *this); });
  }
  void ShowMainWindow() override {
    if (form_) form_->Show();
  }
  int RunEventLoop() override {
    const bool kept =
        Survive([this] { RunEvents(*connection_, platformTimer_.schedule(), *this); });
    return kept ? 0 : kLostWindowSystemExitCode;
  }

  // The text goes to the error output too, as the X11 program writes it. A
  // box that goes with the compositor counts as dismissed.
  void ShowFatalBox(std::string_view caption, std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    // At the desktop's text size too, when it fails before the window.
    if (desktop_) desktop_->WaitUntilSettled(started_ + kSettingsPatience);
    Survive([&] {
      RunFatalBox(*connection_, form_ ? &form_->window() : nullptr, TextScale(), caption,
                  text, *this);
    });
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
  bool Finished() const override {
    return finished_ || lost_ || (form_ && form_->closed());
  }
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
    if (desktop_) desktop_->AddWait(fds);
    const std::int64_t now = MonotonicNow();
    for (const std::int64_t due :
         {accessibilityStart_.DueIn(now), connection_->input().RepeatDueIn(now),
          connection_->input().HoldDueIn(now),
          form_ ? form_->window().DiscardDueIn(now) : -1}) {
      if (due >= 0 && (limit < 0 || due < limit)) limit = due;
    }
  }
  // A key held down repeats from here, as the loop's own timer.
  void AfterWait(std::span<const pollfd> fds) override {
    if (accessibility_ && events_ != nullptr) accessibility_->AfterWait(fds, *events_);
    if (desktop_) {
      desktop_->AfterWait(fds);
      if (desktop_->TakeChanged() && form_) {
        form_->SetTextScale(TextScale());
        form_->SetCursor(Cursor());
      }
    }
    if (form_ && !form_->closed()) {
      connection_->input().Repeat(MonotonicNow());
      connection_->input().Hold(MonotonicNow());
    }
  }
  // Back to where the loop was entered, which ends the program.
  [[noreturn]] void Lost() override { throw ConnectionLost(); }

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
  // Runs one entry into the loop; false when the compositor went, then or
  // before. Then the window is as good as gone, and the program ends as
  // the X11 program does on a lost server: one line, and the exit code of
  // a lost window system, but through the ordinary shut-down, since
  // libwayland, unlike Xlib, lets go of a broken connection cleanly.
  template <typename Step>
  bool Survive(Step step) {
    if (lost_) return false;
    try {
      step();
      return true;
    } catch (const ConnectionLost&) {
      lost_ = true;
      std::fprintf(stderr,
                   "veskaro: lost the connection to the Wayland compositor \"%s\"\n",
                   Connection::DisplayName().c_str());
      std::fflush(stderr);
      return false;
    }
  }
  // The environment's pointer where it names one, else the desktop's.
  portal::CursorChoice Cursor() const {
    return portal::ChooseCursor(std::getenv("XCURSOR_THEME"), std::getenv("XCURSOR_SIZE"),
                                desktop_ ? desktop_->values() : portal::PortalValues{});
  }
  Scale TextScale() const {
    return desktop_ ? desktop_->values().textScale.value_or(Scale{}) : Scale{};
  }
  // Closing destroys the window, and with the last window the loop ends.
  void Close() {
    ReleaseWindowRecords();
    finished_ = true;
  }

  // The window is laid out at the desktop's text size from the start where
  // its settings come soon enough; a later answer lays it out again.
  static constexpr std::int64_t kSettingsPatience = 100'000'000;

  std::unique_ptr<Connection> connection_;
  // The desktop's settings from its portal, asked from the start.
  std::unique_ptr<portal::SettingsReader> desktop_;
  std::int64_t started_;
  ScheduledTimer platformTimer_;
  Timer timer_{platformTimer_, kWindowDescription.timer.period};
  std::unique_ptr<Form> form_;
  EventDispatcher* events_ = nullptr;
  bool finished_ = false;
  bool lost_ = false;
  accessible::StartTime accessibilityStart_;  // from the window's first picture
  // Last, so that they go first: the module's callbacks use the form.
  std::unique_ptr<AccessibleForm> accessibleForm_;
  std::unique_ptr<accessible::Accessibility> accessibility_;
  std::unique_ptr<AccessibleInput> accessibleInput_;
};

}  // namespace

// The desktop's settings are asked first, so that their answer comes while
// the compositor's globals are bound.
PlatformStart StartPlatform() {
  const std::int64_t started = MonotonicNow();
  auto desktop = portal::SettingsReader::StartForSession();
  std::string failure;
  auto connection = Connection::Open(failure);
  if (!connection) return {nullptr, failure};
  // The bus has answered by now whether a portal is there: the portal is
  // asked while the window is made.
  if (desktop) desktop->TakeWaiting();
  return {std::make_unique<WaylandPlatform>(std::move(connection), std::move(desktop),
                                            started),
          {}};
}

}  // namespace veskaro::wayland
