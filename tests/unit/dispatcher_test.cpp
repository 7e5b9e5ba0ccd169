/*
 * Tests the EventDispatcher, which passes control events on to an attached Recorder drawing on a
 * FakeScreen; Take returns the screen's calls as strings, in order. The fixture attaches the
 * recorder as it is built, and most tests call OnWindowCreated first so the recorder is in Ready
 * mode. Suspend and Resume act as a counter that never drops below zero, and while it is above
 * zero events are dropped, not queued. A watcher set with Watch receives every event that gets
 * through, whether or not a handler is bound to it.
 */
#include <gtest/gtest.h>

#include "fakes.h"
#include "ui/event_dispatcher.h"

namespace veskaro {
namespace {

using testing::CountingHeap;
using testing::FakeScreen;
using testing::ThrowingReporter;
using Calls = std::vector<std::string>;

class DispatcherTest : public ::testing::Test {
 protected:
  // Attaching here makes every TEST_F event reach the recorder; DispatcherWithoutRecorderTest
  // covers the case without.
  DispatcherTest() { events.Attach(recorder); }

  CountingHeap heap;
  ThrowingReporter fatal;
  // Memory draws on the counting heap and reports fatal errors through the reporter that throws.
  Memory memory{heap, fatal};
  FakeScreen screen;
  Recorder recorder{screen, memory};
  EventDispatcher events;
};

struct Delivery {
  ControlId control;
  Event event;
  Calls calls;  // what the handler did, in mode Ready
};

class BindingTest : public DispatcherTest,
                    public ::testing::WithParamInterface<Delivery> {};

TEST_P(BindingTest, EventReachesItsHandlerOrNothing) {
  const Delivery& d = GetParam();
  recorder.OnWindowCreated();
  events.Raise(d.control, d.event, {3, 4, 0});
  EXPECT_EQ(screen.Take(), d.calls);
}

// Each row lists the screen calls of one event, compared in order; an empty list means the event
// is dropped.
INSTANTIATE_TEST_SUITE_P(
    DeclaredBindings, BindingTest,
    ::testing::Values(Delivery{ControlId::Canvas1, Event::LeftDown, {"line 3,4-3,4"}},
                      Delivery{ControlId::Button2, Event::Clicked, {"clear", "timer 15"}},
                      Delivery{ControlId::Button1, Event::Clicked, {"timer 0", "clear"}},
                      Delivery{ControlId::Clock1, Event::Tick, {"timer 0"}},
                      // Unbound events are dropped.
                      Delivery{ControlId::Canvas1, Event::DoubleClick, {}},
                      Delivery{ControlId::Canvas1, Event::RightDown, {}},
                      Delivery{ControlId::Canvas1, Event::Wheel, {}},
                      Delivery{ControlId::Canvas1, Event::Clicked, {}},
                      Delivery{ControlId::Button1, Event::LeftDown, {}},
                      Delivery{ControlId::Button2, Event::KeyDown, {}},
                      Delivery{ControlId::MainWindow, Event::SizeChanged, {}},
                      Delivery{ControlId::MainWindow, Event::CanClose, {}},
                      Delivery{ControlId::MainWindow, Event::Clicked, {}}));

TEST_F(DispatcherTest, CreatedEventMakesTheRecorderReady) {
  events.Raise(ControlId::MainWindow, Event::Created);
  EXPECT_EQ(recorder.mode(), RecorderMode::Ready);
}

TEST_F(DispatcherTest, PointerArgumentsArriveUnchanged) {
  recorder.OnWindowCreated();
  // Modifier bits leave the lines as they are: each move or release draws from the last point to
  // the new one.
  events.Raise(ControlId::Canvas1, Event::LeftDown, {0, 0, kCtrl | kShift});
  events.Raise(ControlId::Canvas1, Event::MouseMove, {447, 335, kAlt});
  events.Raise(ControlId::Canvas1, Event::LeftUp, {447, 0, 0});
  EXPECT_EQ(screen.Take(),
            (Calls{"line 0,0-0,0", "line 0,0-447,335", "line 447,335-447,0"}));
}

TEST_F(DispatcherTest, SuspendedEventsAreDroppedNotQueued) {
  recorder.OnWindowCreated();
  events.Suspend();
  // Two Suspends need two Resumes, so the click after the first Resume is still dropped, and
  // nothing is replayed after the second.
  events.Suspend();
  events.Raise(ControlId::Button2, Event::Clicked);
  events.Resume();
  events.Raise(ControlId::Button2, Event::Clicked);  // still held once
  events.Resume();
  EXPECT_TRUE(screen.Take().empty());
  events.Raise(ControlId::Canvas1, Event::LeftDown, {1, 1, 0});
  EXPECT_EQ(screen.Take(), (Calls{"line 1,1-1,1"}));
}

// The test build's trace sees what the dispatcher lets through, bound or
// not, and nothing it drops.
TEST_F(DispatcherTest, AWatcherSeesEveryEventNotDroppedBoundOrNot) {
  class Seen final : public EventRaiser {
   public:
    // Records only the event, in arrival order, ignoring control and arguments.
    void Raise(ControlId, Event event, PointerArgs) override { events.push_back(event); }
    std::vector<Event> events;
  } seen;
  events.Watch(&seen);
  recorder.OnWindowCreated();
  events.Raise(ControlId::MainWindow, Event::Shown);
  events.Suspend();
  // Raised while suspended, so the watcher never sees it.
  events.Raise(ControlId::MainWindow, Event::SizeChanged);
  events.Resume();
  events.Raise(ControlId::Canvas1, Event::LeftDown, {1, 1, 0});
  EXPECT_EQ(seen.events, (std::vector<Event>{Event::Shown, Event::LeftDown}));
  EXPECT_EQ(screen.Take(), (Calls{"line 1,1-1,1"}));
}

TEST_F(DispatcherTest, ResumeNeverGoesBelowZero) {
  // A Resume at zero leaves the count at zero, so the single Suspend after it is enough to
  // suspend.
  events.Resume();
  events.Suspend();
  EXPECT_TRUE(events.Suspended());
}

TEST(DispatcherWithoutRecorderTest, DropsEverything) {
  CountingHeap heap;
  ThrowingReporter fatal;
  Memory memory{heap, fatal};
  FakeScreen screen;
  Recorder recorder{screen, memory};  // never attached
  EventDispatcher events;
  events.Raise(ControlId::MainWindow, Event::Created);
  events.Raise(ControlId::Button2, Event::Clicked);
  events.Raise(ControlId::Canvas1, Event::LeftDown, {1, 1, 0});
  // Without an attached recorder the Created event is dropped, so the recorder keeps the Playing
  // mode it was built with.
  EXPECT_EQ(recorder.mode(), RecorderMode::Playing) << "the created event arrived";
  EXPECT_TRUE(screen.Take().empty());
  // Once attached, the same dispatcher delivers.
  events.Attach(recorder);
  // After Attach, the same event reaches the recorder and makes it Ready.
  events.Raise(ControlId::MainWindow, Event::Created);
  EXPECT_EQ(recorder.mode(), RecorderMode::Ready);
}

}  // namespace
}  // namespace veskaro
