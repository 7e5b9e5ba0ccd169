/*
 * Implements Platform over Win32 for one main window. CreateMainWindow builds the input filter and
 * the Form; from then on, each message passes through Route, whether ProcessPendingNotifications
 * drains it or RunEventLoop waits for it. In Route the filter sees each message first, and the
 * Form then notes the focus. Drawing and timer calls go to the Form's canvas and timer, and do
 * nothing before a Form exists. Window records must go before the window classes, since a class
 * cannot be unregistered while windows of it exist.
 */
#include "ui/win32/win32_platform.h"

#include <windows.h>

#include <memory>
#include <optional>

#include "ui/win32/win32_dpi.h"
#include "ui/win32/win32_form.h"
#include "ui/win32/win32_handles.h"
#include "ui/win32/win32_input_filter.h"
#include "ui/win32/win32_line_ends.h"
#include "ui/win32/win32_wide_text.h"
#include "ui/win32/win32_window_classes.h"
#include "ui/win32/win32_window_icons.h"

namespace veskaro::win32 {

namespace {

// The windowing layer on Win32: USER32 windows, GDI drawing, the message
// loop, the fatal box and the process's end.
class Win32Platform final : public Platform {
 public:
  // Registers the window classes and finds the DPI calls.
  explicit Win32Platform(HINSTANCE instance) noexcept;
  ~Win32Platform() override;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  bool CreateMainWindow(EventDispatcher& events) override;
  void ProcessPendingNotifications() override;
  void ShowMainWindow() override;
  int RunEventLoop() override;
  void ShowFatalBox(std::string_view caption, std::string_view text) override;
  void ReleaseWindowRecords() noexcept override;
  void ReleaseResources() noexcept override;
  [[noreturn]] void ExitProcess(int code) override;

  void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                std::int32_t y2) override;
  void ClearCanvas() override;
  void SetTimerPeriod(std::int32_t ms) override;

 private:
  void Route(const MSG& message);

  HINSTANCE instance_;
  std::optional<WindowClasses> classes_;
  Dpi dpi_;
  WindowIcons icons_;
  std::optional<InputFilter> filter_;
  std::unique_ptr<Form> form_;
};

Win32Platform::Win32Platform(HINSTANCE instance) noexcept
    : instance_(instance), icons_(instance) {
  classes_.emplace(instance);
}

// Windows go first, since a class with live windows cannot be unregistered. Repeating either call
// does nothing, so an earlier explicit release is harmless.
Win32Platform::~Win32Platform() {
  ReleaseWindowRecords();
  ReleaseResources();
}

bool Win32Platform::CreateMainWindow(EventDispatcher& events) {
  // Fails when any of the three classes failed to register, or when the classes were already
  // released.
  if (!classes_ || !classes_->registered()) return false;
  filter_.emplace(events);
  form_ = std::make_unique<Form>(instance_, *classes_, dpi_, icons_, events);
  return form_->Create();
}

void Win32Platform::Route(const MSG& message) {
  if (!filter_ || !form_ || !filter_->Filter(*form_, message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // A press or a Tab may have moved the keyboard focus.
  if (form_) form_->NoteFocus();
}

void Win32Platform::ProcessPendingNotifications() {
  MSG message{};
  // Drains without blocking, including messages posted while draining; a WM_QUIT ends the draining
  // and leaves any later messages queued.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Not ours to take: the event loop still has to see it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    Route(message);
  }
}

void Win32Platform::ShowMainWindow() {
  if (form_) form_->Show();
}

int Win32Platform::RunEventLoop() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) Route(message);
  // GetMessageW ends the loop on WM_QUIT (0) or on error (-1), and only WM_QUIT carries an exit
  // code: PostQuitMessage(3) yields 3, and an error yields 0.
  return message.message == WM_QUIT ? static_cast<int>(message.wParam) : 0;
}

void Win32Platform::ShowFatalBox(std::string_view caption, std::string_view text) {
  MessageBoxW(nullptr, Widen(WithCrLf(text)).c_str(), Widen(caption).c_str(),
              MB_OK | MB_ICONERROR);
}

void Win32Platform::ReleaseWindowRecords() noexcept {
  form_.reset();
  filter_.reset();
}

void Win32Platform::ReleaseResources() noexcept {
  classes_.reset();
  icons_.reset();
}

// The qualified name calls the Win32 function rather than this member; a negative code such as -1
// reaches it as 0xFFFFFFFF.
void Win32Platform::ExitProcess(int code) { ::ExitProcess(static_cast<UINT>(code)); }

void Win32Platform::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                             std::int32_t y2) {
  if (form_) form_->canvas().DrawLine(x1, y1, x2, y2);
}

void Win32Platform::ClearCanvas() {
  if (form_) form_->canvas().Clear();
}

void Win32Platform::SetTimerPeriod(std::int32_t ms) {
  if (form_) form_->timer().SetPeriod(ms);
}

}  // namespace

}  // namespace veskaro::win32

namespace veskaro {

PlatformStart CreateWin32Platform() {
  return {std::make_unique<win32::Win32Platform>(GetModuleHandleW(nullptr)), {}};
}

}  // namespace veskaro
