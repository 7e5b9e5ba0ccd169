#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ui/linux/portal/settings_reader.h"
#include "ui/posix/posix_clock.h"
#include "ui/posix/posix_platform.h"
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
class WaylandPlatform final : public PosixPlatform, public EventSink {
 public:
  WaylandPlatform(std::unique_ptr<Connection> connection,
                  std::unique_ptr<portal::SettingsReader> desktop, std::int64_t started)
      : connection_(std::move(connection)),
        desktop_(std::move(desktop)),
        started_(started) {}
  WaylandPlatform(const WaylandPlatform&) = delete;
  WaylandPlatform& operator=(const WaylandPlatform&) = delete;
  ~WaylandPlatform() override { ReleaseResources(); }

  void ProcessPendingNotifications() override {
    if (connection_) Survive([this] { DrainEvents(*connection_, *this); });
  }
  void ShowMainWindow() override {
    if (form_) form_->Show();
  }
  int RunEventLoop() override {
    const bool kept = Survive([this] { RunEvents(*connection_, schedule(), *this); });
    return kept ? 0 : kLostWindowSystemExitCode;
  }

  // EventSink
  bool Finished() const override {
    return PosixPlatform::Finished() || lost_ || (form_ && form_->closed());
  }
  void Show() override {
    connection_->input().InputHandled();
    if (form_) form_->Present();
    if (form_ && form_->closed()) Close();
  }
  // Back to where the loop was entered, which ends the program.
  [[noreturn]] void Lost() override { throw ConnectionLost(); }

 private:
  // PosixPlatform
  bool MakeForm(EventDispatcher& events) override {
    // Fontconfig's configuration, which the window's text needs whatever
    // its size, loads while the portal answers.
    if (desktop_) FcInit();
    if (desktop_) desktop_->WaitUntilSettled(started_ + kSettingsPatience);
    connection_->input().FindTablets(connection_->display());
    form_ = Form::Create(*connection_, events, TextScale());
    if (desktop_) desktop_->TakeChanged();
    if (form_) form_->SetCursor(Cursor());
    return form_ != nullptr;
  }
  void DropForm() noexcept override { form_.reset(); }
  CanvasPort* canvas() noexcept override { return form_ ? &form_->canvas() : nullptr; }
  void DropConnection() noexcept override {
    if (!connection_) return;
    connection_.reset();
    // Cairo's font caches hold fontconfig's patterns, and fontconfig keeps
    // the configuration it loaded for them: nothing uses either now.
    cairo_debug_reset_static_data();
    FcFini();
  }
  // A box that goes with the compositor counts as dismissed.
  void RunFatalBox(std::string_view caption, std::string_view text) override {
    // At the desktop's text size too, when it fails before the window.
    if (desktop_) desktop_->WaitUntilSettled(started_ + kSettingsPatience);
    Survive([&] {
      wayland::RunFatalBox(*connection_, form_ ? &form_->window() : nullptr, TextScale(),
                           caption, text, *this);
    });
  }
  // Accessibility comes a while after the window's first picture, so that
  // neither start-up nor the activation that follows it waits for the
  // libraries to load, and it is asked only once.
  void SettleBackend() override {
    if (form_->window().shown()) NoteFirstPicture();
  }
  std::int64_t BackendDueIn(std::int64_t now) override {
    return EarliestDue({connection_->input().RepeatDueIn(now),
                        connection_->input().HoldDueIn(now),
                        form_ ? form_->window().DiscardDueIn(now) : -1});
  }
  void AddBackendWaits(std::vector<pollfd>& fds) override {
    if (desktop_) desktop_->AddWait(fds);
  }
  // A key held down repeats, and a finger held on the bar opens the
  // window menu, from here, as the loop's own timers.
  void AfterBackendWait(std::span<const pollfd> fds) override {
    if (desktop_) {
      desktop_->AfterWait(fds);
      if (desktop_->TakeChanged() && form_) {
        form_->SetTextScale(TextScale());
        form_->SetCursor(Cursor());
      }
    }
    if (form_ && !form_->closed()) {
      const std::int64_t now = Now();
      connection_->input().Repeat(now);
      connection_->input().Hold(now);
    }
  }
  std::unique_ptr<accessible::AccessibleWindow> WantedAccessibleWindow() override {
    if (!DesktopWantsAccessibility()) return nullptr;
    return std::make_unique<AccessibleForm>(*form_);
  }
  // Assistive technologies hear the keys before the form, through the seat.
  void AttachAccessibility(accessible::Accessibility& accessibility) override {
    Seat& seat = connection_->input();
    accessibleInput_ =
        std::make_unique<AccessibleInput>(*form_, seat.keyboard(), accessibility);
    seat.Attach(form_->window().surface(), accessibleInput_.get());
  }
  void DetachAccessibility() noexcept override {
    connection_->input().Attach(nullptr, nullptr);
    accessibleInput_.reset();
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

  // The window is laid out at the desktop's text size from the start where
  // its settings come soon enough; a later answer lays it out again.
  static constexpr std::int64_t kSettingsPatience = 100'000'000;

  std::unique_ptr<Connection> connection_;
  // The desktop's settings from its portal, asked from the start.
  std::unique_ptr<portal::SettingsReader> desktop_;
  std::int64_t started_;
  std::unique_ptr<Form> form_;
  bool lost_ = false;
  // Last, so that it goes first: it hands the seat's keys to the module.
  std::unique_ptr<AccessibleInput> accessibleInput_;
};

}  // namespace

// The desktop's settings are asked first, so that their answer comes while
// the compositor's globals are bound.
PlatformStart StartPlatform(const WaylandSwitches& switches) {
  const std::int64_t started = MonotonicNow();
  auto desktop = portal::SettingsReader::StartForSession();
  std::string failure;
  auto connection = Connection::Open(failure, switches.ownFrame);
  if (!connection) return {nullptr, failure};
  // The bus has answered by now whether a portal is there: the portal is
  // asked while the window is made.
  if (desktop) desktop->TakeWaiting();
  return {std::make_unique<WaylandPlatform>(std::move(connection), std::move(desktop),
                                            started),
          {}};
}

}  // namespace veskaro::wayland
