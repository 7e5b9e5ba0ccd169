#include "ui/x11/x11_platform.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ui/posix/posix_clock.h"
#include "ui/posix/posix_platform.h"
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

// The Platform over Xlib: the event loop's sink as well, so that a draw call
// goes from the recorder through this one object to the canvas. Its members
// are in creation order, so that they go in reverse: the windows, then the
// resources, then the connection.
class X11Platform final : public PosixPlatform, public EventSink {
 public:
  X11Platform() = default;
  ~X11Platform() override { ReleaseResources(); }
  X11Platform(const X11Platform&) = delete;
  X11Platform& operator=(const X11Platform&) = delete;

  // The windowing layer's first step: false when there is no display.
  bool Open() {
    connection_ = Connection::Open();
    if (connection_) desktop_ = ReadDesktopSettings(*connection_);
    return connection_ != nullptr;
  }

  void ProcessPendingNotifications() override {
    if (connection_) DrainEvents(connection_->display(), *this);
  }
  void ShowMainWindow() override {
    if (form_) form_->Show();
  }
  int RunEventLoop() override {
    if (connection_) RunEvents(*connection_, schedule(), *this);
    return 0;  // the quit code of a closed window
  }
  [[noreturn]] void ExitProcess(int code) override {
    if (connection_) XFlush(connection_->display());
    PosixPlatform::ExitProcess(code);
  }

  // EventSink
  void Dispatch(XEvent& event) override {
    if (!form_) return;  // events for windows that are gone
    if (event.type == Expose) NotePaint(event.xexpose.window);
    if (KeyConsumed(event)) return;
    form_->Dispatch(event);
    if (accessibility() != nullptr) accessibility()->Observe();
    if (form_->closed()) Close();
  }
  void Show() override {
    if (form_) form_->canvas().Show(MonotonicNow());
  }

 private:
  // PosixPlatform
  bool MakeForm(EventDispatcher& events) override {
    if (!connection_) return false;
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
    return true;
  }
  void DropForm() noexcept override { form_.reset(); }
  CanvasPort* canvas() noexcept override { return form_ ? &form_->canvas() : nullptr; }
  void DropConnection() noexcept override {
    resources_.reset();
    if (!connection_) return;
    connection_.reset();
    // Xft loaded fontconfig's configuration for us; nothing uses it now.
    FcFini();
  }
  void RunFatalBox(std::string_view caption, std::string_view text) override {
    if (!connection_) return;
    // The drawing so far stays visible behind the box.
    if (form_) form_->canvas().ShowNow();
    connection_->ReportHeldKeysAsPresses();
    x11::RunFatalBox(*connection_, EnsureResources().palette(), desktop_.scale, caption,
                     text, [this](XEvent& e) {
                       if (form_) form_->DispatchBehindBox(e);
                     });
  }
  // Accessibility comes a while after the first paint of every control, so
  // that neither start-up nor the activation that follows it waits for the
  // libraries to load; what no control needs for its first paint comes
  // right after it.
  void SettleBackend() override {
    if (firstPictureShown() && !finishedStart_) FinishStart();
  }
  std::int64_t BackendDueIn(std::int64_t now) override {
    return form_ ? form_->canvas().ShowDueIn(now) : -1;
  }
  std::unique_ptr<accessible::AccessibleWindow> WantedAccessibleWindow() override {
    if (!DesktopWantsAccessibility(*connection_)) return nullptr;
    return std::make_unique<AccessibleForm>(*connection_, *form_);
  }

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
    if (unpainted_.empty()) NoteFirstPicture();
  }
  // Assistive technologies hear every key first, and may keep it.
  bool KeyConsumed(XEvent& event) {
    return (event.type == KeyPress || event.type == KeyRelease) &&
           accessibility() != nullptr && KeyConsumedBy(*accessibility(), event.xkey);
  }
  // What no control needs for its first paint comes after it.
  void FinishStart() {
    finishedStart_ = true;
    connection_->ReportHeldKeysAsPresses();
    form_->ShowPointers(EnsureResources());
  }

  std::unique_ptr<Connection> connection_;
  // Read once at start: a change while running waits for the next start.
  DesktopSettings desktop_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Form> form_;
  std::vector<ControlId> unpainted_;
  bool finishedStart_ = false;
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
