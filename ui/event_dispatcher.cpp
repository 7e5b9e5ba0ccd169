/*
 * Raise drops an event while the dispatcher is suspended or has no recorder. Otherwise it shows
 * the event to the watcher, bound or not, and then looks for a binding. Call turns the first
 * binding's handler into a call on the recorder.
 */
#include "ui/event_dispatcher.h"

namespace veskaro {

void EventDispatcher::Raise(ControlId control, Event event, PointerArgs args) {
  if (Suspended() || recorder_ == nullptr) return;
  if (watcher_ != nullptr) watcher_->Raise(control, event, args);
  // The first binding that matches the control and event wins; any later duplicate is never
  // called.
  for (const EventBinding& b : bindings_) {
    if (b.control == control && b.event == event) {
      Call(b.handler, args);
      return;
    }
  }
}

void EventDispatcher::Call(Handler handler, PointerArgs a) {
  Recorder& r = *recorder_;
  // Only the canvas handlers read the pointer's position and key bits; the others ignore `a`.
  switch (handler) {
    case Handler::OnWindowCreated:
      return r.OnWindowCreated();
    case Handler::OnTimerTick:
      return r.OnTimerTick();
    case Handler::OnPlayClicked:
      return r.OnPlayClicked();
    case Handler::OnClearClicked:
      return r.OnClearClicked();
    case Handler::OnCanvasLeftDown:
      return r.OnCanvasLeftDown(a.x, a.y, a.keys);
    case Handler::OnCanvasLeftUp:
      return r.OnCanvasLeftUp(a.x, a.y, a.keys);
    case Handler::OnCanvasMouseMove:
      return r.OnCanvasMouseMove(a.x, a.y, a.keys);
  }
}

}  // namespace veskaro
