/*
 * Drives one run of the program. RunProgram wires a dispatcher, the lifecycle, the heap wrapped
 * with the test hook's allocation number, memory and the recorder, loads the start-up window, runs
 * the platform's event loop and then shuts down. Lifecycle holds events back while the window is
 * built, then raises Created, PositionChanged and SizeChanged. The exit routine is taken out
 * before it runs, so later shut-downs run nothing more. A fatal report holds events, shows the
 * box, drops the exit routine and shuts down before ending the process.
 */
#include "app/lifecycle.h"

#include <cstdio>
#include <cstdlib>

#include "app/failing_heap.h"
#include "app/test_hooks.h"
#include "recorder/recorder.h"

namespace veskaro {

namespace {

// The test build's trace of the main window's events that no binding takes.
class WindowTrace final : public EventRaiser {
 public:
  // Only the main window's Shown and SizeChanged print a line; every other control or event passes
  // silently.
  void Raise(ControlId control, Event event, PointerArgs = {}) override {
    if (control != ControlId::MainWindow) return;
    if (event == Event::Shown) std::fputs("shown\n", stderr);
    if (event == Event::SizeChanged) std::fputs("size changed\n", stderr);
  }
};

}  // namespace

// Lines end in a line feed; a platform whose box wants other line ends
// makes them itself.
std::string FatalErrorText(std::string_view message) {
  // The message line is added only for a non-empty message, so an empty one gives just the heading
  // followed by two line feeds.
  std::string text = "运行时出错!\n\n";
  if (!message.empty()) {
    text += "错误信息：";
    text += message;
    text += "\n";
  }
  return text;
}

void Lifecycle::Suspend() {
  platform_.ProcessPendingNotifications();
  events_.Suspend();
}

void Lifecycle::Resume() {
  platform_.ProcessPendingNotifications();
  events_.Resume();
}

void Lifecycle::LoadStartupWindow() {
  Suspend();
  // ReportFatalError never returns, so Resume and the announcements run only when the window was
  // made; the hook is checked first, so a forced failure never builds a window.
  if (test_hooks::WindowCreationFails() || !platform_.CreateMainWindow(events_)) {
    ReportFatalError("载入启动窗口失败");
  }
  Resume();
  // Raised after Resume, so these pass through the dispatcher instead of being held back.
  events_.Raise(ControlId::MainWindow, Event::Created);
  events_.Raise(ControlId::MainWindow, Event::PositionChanged);
  events_.Raise(ControlId::MainWindow, Event::SizeChanged);
  if (kWindowDescription.window.visible) platform_.ShowMainWindow();
}

void Lifecycle::ShutDown() noexcept {
  events_.Suspend();
  platform_.ReleaseWindowRecords();
  // The routine is moved out and the field cleared before the call, so a ShutDown reached again
  // from inside it finds nothing to run.
  if (exitRoutine_) {
    auto routine = std::move(exitRoutine_);
    exitRoutine_ = nullptr;
    routine();
  }
  platform_.ReleaseResources();
}

void Lifecycle::ReportFatalError(std::string_view message) {
  events_.Suspend();
  platform_.ShowFatalBox("错误", FatalErrorText(message));
  // A fatal shut-down skips the exit routine.
  exitRoutine_ = nullptr;
  ShutDown();
  platform_.ExitProcess(kFatalExitCode);
  std::abort();  // unreachable unless the platform fails to end the process
}

int RunProgram(Platform& platform, HeapPort& heap) {
  EventDispatcher events;
  WindowTrace trace;
  if (test_hooks::TracesWindow()) events.Watch(&trace);
  Lifecycle lifecycle(platform, events);
  FailingHeap hooked(heap, test_hooks::FailingAllocation());
  Memory memory(hooked, lifecycle);
  Recorder recorder(platform, memory);
  events.Attach(recorder);
  // The capture by reference holds because ShutDown runs below, while the recorder is still alive.
  lifecycle.SetExitRoutine([&recorder] { recorder.OnProgramExit(); });
  lifecycle.LoadStartupWindow();
  const int code = platform.RunEventLoop();
  lifecycle.ShutDown();
  return code;
}

}  // namespace veskaro
