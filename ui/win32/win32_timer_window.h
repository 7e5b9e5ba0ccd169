/*
 * Puts the Timer on a window. The Timer drives Start and Stop through PlatformTimer, and these set
 * or kill a WM_TIMER on window_; the window's creation and destruction messages in turn drive the
 * Timer.
 */
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/event_dispatcher.h"
#include "ui/timer.h"
#include "ui/win32/win32_handles.h"
#include "ui/window_description.h"

namespace veskaro::win32 {

// 时钟1: a hidden child window that carries the platform timer and raises a
// tick for each WM_TIMER.
class TimerWindow final : public PlatformTimer {
 public:
  TimerWindow(EventDispatcher& events, const TimerSettings& settings) noexcept
      : events_(events), timer_(*this, settings.period) {}

  bool Create(HINSTANCE instance, const wchar_t* className, HWND parent, const Rect& rect,
              int id) noexcept;
  void SetPeriod(std::int32_t ms) { timer_.SetPeriod(ms); }

  HWND window() const noexcept { return window_.get(); }

  // WindowProcedure calls these at WM_NCCREATE and after WM_NCDESTROY.
  void Attach(HWND window) noexcept { window_ = UniqueWindow(window); }
  void Detach() noexcept { window_.Forget(); }
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);

 private:
  void Start(std::int32_t periodMs) override;
  void Stop() override;

  EventDispatcher& events_;
  Timer timer_;
  // Declared after timer_, so it is destroyed first, and its WM_DESTROY still finds timer_ alive.
  UniqueWindow window_;
};

}  // namespace veskaro::win32
