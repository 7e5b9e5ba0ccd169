#pragma once

#include <poll.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "ui/canvas_port.h"
#include "ui/event_dispatcher.h"
#include "ui/linux/accessible/accessibility.h"
#include "ui/linux/accessible/accessible_start.h"
#include "ui/platform.h"
#include "ui/posix/posix_loop_sink.h"
#include "ui/posix/posix_scheduled_timer.h"
#include "ui/tick_schedule.h"
#include "ui/timer.h"

namespace veskaro {

// What the platforms of the POSIX backends share, whose loops wait on a
// schedule of their own: 时钟1 and its tick, the screen port handed to the
// canvas, the order in which the window's records and then the rest go,
// the screen reader's support asked for a while after the first picture,
// and the earliest time the loop must wake for. A backend derives from it
// and keeps only its connection, its form and its wait, reached through
// the hooks below; its own loop sink derives from LoopSink virtually, so
// that the one sink is both. Its destructor calls ReleaseResources: its
// form and connection must not go before the screen reader's module, which
// is held here.
class PosixPlatform : public Platform, public virtual LoopSink {
 public:
  PosixPlatform() = default;
  PosixPlatform(const PosixPlatform&) = delete;
  PosixPlatform& operator=(const PosixPlatform&) = delete;

  // Platform
  bool CreateMainWindow(EventDispatcher& events) final;
  // The text goes to the error output too, for whoever started the program
  // from a terminal, and before the box, which may never come up.
  void ShowFatalBox(std::string_view caption, std::string_view text) final;
  // The screen reader lets go of the window first, the recorder hears that
  // the window goes while it is still there, then 时钟1 stops and the form
  // goes.
  void ReleaseWindowRecords() noexcept final;
  // After the window: the screen reader's module, then the connection.
  void ReleaseResources() noexcept final;
  [[noreturn]] void ExitProcess(int code) override;

  // ScreenPort
  void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) final;
  void ClearCanvas() final;
  void SetTimerPeriod(std::int32_t ms) final { timer_.SetPeriod(ms); }

  // LoopSink
  void Tick() final;
  bool Finished() const override { return finished_; }
  void Settle() final;
  void AddWaits(std::vector<pollfd>& fds, std::int64_t& limit) final;
  void AfterWait(std::span<const pollfd> fds) final;

 protected:
  // The form over the backend's connection, raising its events through
  // `events`; false when it cannot be made, and then there is none.
  virtual bool MakeForm(EventDispatcher& events) = 0;
  virtual void DropForm() noexcept = 0;
  // The form's canvas; null while there is no form.
  virtual CanvasPort* canvas() noexcept = 0;
  // Everything the backend holds beyond its form, its connection last; a
  // second call (the destructor's, after the shut-down's) finds it gone.
  virtual void DropConnection() noexcept = 0;
  // Runs the backend's modal box until it is dismissed.
  virtual void RunFatalBox(std::string_view caption, std::string_view text) = 0;

  // Once the waiting events are handled, before the screen reader's turn.
  virtual void SettleBackend() {}
  // Nanoseconds from `now` until the backend's next own wake-up; -1 for
  // none.
  virtual std::int64_t BackendDueIn(std::int64_t /*now*/) { return -1; }
  // The backend's descriptors beside the connection and the screen reader's,
  // and what became of them after the wait.
  virtual void AddBackendWaits(std::vector<pollfd>& /*fds*/) {}
  virtual void AfterBackendWait(std::span<const pollfd> /*fds*/) {}

  // The window as the screen reader describes it, when the desktop wants
  // one; asked once, a while after the first picture.
  virtual std::unique_ptr<accessible::AccessibleWindow> WantedAccessibleWindow() = 0;
  // The module is up, and may hear the keys before the form; and it lets go
  // of them, before the window's records go.
  virtual void AttachAccessibility(accessible::Accessibility& /*accessibility*/) {}
  virtual void DetachAccessibility() noexcept {}

  // The clock of the start's delays and of the due times.
  virtual std::int64_t Now() const;

  // The window's first picture is out (later calls change nothing).
  void NoteFirstPicture() { accessibilityStart_.Painted(Now()); }
  bool firstPictureShown() const noexcept { return accessibilityStart_.painted(); }
  // The closed window goes, and with it the loop ends.
  void Close();
  TickSchedule& schedule() noexcept { return platformTimer_.schedule(); }
  accessible::Accessibility* accessibility() noexcept { return accessibility_.get(); }

 private:
  void StartAccessibility();

  EventDispatcher* events_ = nullptr;
  bool windowOpen_ = false;
  bool finished_ = false;
  ScheduledTimer platformTimer_;
  Timer timer_{platformTimer_, kWindowDescription.timer.period};
  accessible::StartTime accessibilityStart_;  // from the window's first picture
  // The module's callbacks use the window it describes.
  std::unique_ptr<accessible::AccessibleWindow> accessibleWindow_;
  std::unique_ptr<accessible::Accessibility> accessibility_;
};

// The soonest of the times a loop may wait for, in nanoseconds, each -1 for
// none; -1 when every one is.
std::int64_t EarliestDue(std::initializer_list<std::int64_t> dues) noexcept;

}  // namespace veskaro
