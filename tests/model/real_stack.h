#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recorder/recorder.h"
#include "reference_model.h"
#include "ui/event_dispatcher.h"
#include "ui/timer.h"

namespace veskaro::model {

// One step of a session: an event raised through the dispatcher, a tick of the
// platform timer (which only a set timer gives), or a change of the suspension.
struct Input {
  enum Kind { Raise, PlatformTick, Suspend, Resume } kind = Raise;
  Element element = Element::MainWindow;
  EventKind event = EventKind::Created;
  std::int32_t x = 0, y = 0, keys = 0;
};

std::string ToString(const Input& input);

// The real dispatcher, recorder and timer over a screen and a platform timer
// that log every call made on them.
class RealStack {
 public:
  RealStack();
  ~RealStack();
  RealStack(const RealStack&) = delete;
  RealStack& operator=(const RealStack&) = delete;

  void Apply(const Input& input);
  // The timer's window goes away with the main window.
  void Finish() { timer_.OnWindowDestroyed(); }
  // The calls made since the last time they were taken.
  std::vector<Call> TakeCalls();

  const Recorder& recorder() const { return recorder_; }
  const Timer& timer() const { return timer_; }
  bool PlatformTimerSet() const { return screen_.set; }
  bool Suspended() const { return events_.Suspended(); }

 private:
  struct Screen final : ScreenPort, PlatformTimer {
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                  std::int32_t y2) override;
    void ClearCanvas() override;
    void SetTimerPeriod(std::int32_t ms) override;
    void Start(std::int32_t periodMs) override;
    void Stop() override;

    std::vector<Call> calls;
    Timer* timer = nullptr;
    bool set = false;
  };
  struct Heap final : HeapPort {
    void* Allocate(std::size_t bytes) noexcept override;
    void* Reallocate(void* block, std::size_t bytes) noexcept override;
    void Free(void* block) noexcept override;
  };
  struct Fatal final : FatalReporter {
    [[noreturn]] void ReportFatalError(std::string_view message) override;
  };

  Screen screen_;
  Heap heap_;
  Fatal fatal_;
  Memory memory_{heap_, fatal_};
  Timer timer_;
  Recorder recorder_;
  EventDispatcher events_;
};

}  // namespace veskaro::model
