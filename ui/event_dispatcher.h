#pragma once

#include <cstdint>
#include <span>

#include "recorder/recorder.h"
#include "ui/keys.h"
#include "ui/window_description.h"

namespace veskaro {

struct PointerArgs {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t keys = 0;  // KeyState bits
};

// What a backend raises its controls' events on: the dispatcher, or in the
// unit tests a log.
class EventRaiser {
 public:
  virtual void Raise(ControlId control, Event event, PointerArgs args = {}) = 0;

 protected:
  ~EventRaiser() = default;
};

// Hands each event to the recorder handler bound to it, or drops it. Every
// event that reaches the recorder passes through Raise.
class EventDispatcher final : public EventRaiser {
 public:
  explicit EventDispatcher(
      std::span<const EventBinding> bindings = kWindowDescription.bindings)
      : bindings_(bindings) {}

  // Until a recorder is attached every event is dropped.
  void Attach(Recorder& recorder) noexcept { recorder_ = &recorder; }
  // Also sees every event that is not dropped, bound or not: the test
  // build's trace.
  void Watch(EventRaiser* watcher) noexcept { watcher_ = watcher; }

  void Raise(ControlId control, Event event, PointerArgs args = {}) override;

  // The plain count; waiting notifications are the caller's affair.
  void Suspend() noexcept { ++suspension_; }
  void Resume() noexcept {
    if (suspension_ > 0) --suspension_;
  }
  bool Suspended() const noexcept { return suspension_ > 0; }

 private:
  void Call(Handler handler, PointerArgs args);

  std::span<const EventBinding> bindings_;
  Recorder* recorder_ = nullptr;
  EventRaiser* watcher_ = nullptr;
  std::int32_t suspension_ = 0;
};

}  // namespace veskaro
