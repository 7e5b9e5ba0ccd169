/*
 * Checks the bookkeeping BufferSlots keeps over its slots: which slot the next frame is drawn
 * into, what area that slot lacks of the current picture, what damage goes with the frame, and
 * when spare buffers may give their memory back. Each case is a list of Steps that After applies
 * in order to a fresh BufferSlots: Renewed for a new size, Changed for each drawn box, Sent with a
 * time, Released, Discarded and IdleDone. The suites then read the resulting state through Next,
 * Stale, pending, the damage Sent returns, Whole, IdleDueIn and Spare.
 */
#include "ui/wayland/wayland_buffer_slots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace veskaro {

// Lets gtest print Rect values in failure messages; argument lookup finds it because it sits in
// Rect's namespace.
void PrintTo(const Rect& r, std::ostream* out) {
  *out << "{" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << "}";
}

// Field-by-field equality, which EXPECT_EQ needs for Rect and for std::optional<Rect>.
bool operator==(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

namespace wayland {
namespace {

using Step = std::function<void(BufferSlots&)>;

constexpr Rect kSize{0, 0, 100, 80};
// Times given to Sent and IdleDueIn are in units where kMs is one millisecond.
constexpr std::int64_t kMs = 1'000'000;

Step Renew(Rect size = kSize) {
  return [size](BufferSlots& s) { s.Renewed(size); };
}
Step Change(Rect box) {
  return [box](BufferSlots& s) { s.Changed(box); };
}
Step Send(int slot, std::int64_t at = 0) {
  return [slot, at](BufferSlots& s) { s.Sent(slot, at); };
}
// Sends whichever slot the policy picks, as the chain does.
Step SendNext(std::int64_t at = 0) {
  // value() throws std::bad_optional_access when every slot is held, which fails the case.
  return [at](BufferSlots& s) { s.Sent(s.Next().value(), at); };
}
Step Release(int slot) {
  return [slot](BufferSlots& s) { s.Released(slot); };
}
Step Discard(int slot) {
  return [slot](BufferSlots& s) { s.Discarded(slot); };
}
Step IdleDone() {
  return [](BufferSlots& s) { s.IdleDone(); };
}

// Runs each step in order on a fresh BufferSlots and returns the result by value for the test to
// read.
BufferSlots After(const std::vector<Step>& steps) {
  BufferSlots slots;
  for (const Step& step : steps) step(slots);
  return slots;
}

// What the next frame would be: the slot drawn into, what it lacks and the
// damage it goes with.
struct Choice {
  std::string name;
  std::vector<Step> steps;
  std::optional<int> next;
  std::optional<Rect> lacks;   // of the next slot
  std::optional<Rect> damage;  // none: nothing to send
  friend void PrintTo(const Choice& c, std::ostream* out) { *out << c.name; }
};

class BufferSlotsChoice : public ::testing::TestWithParam<Choice> {};

// Renewed frees every slot, even held ones, and leaves each lacking the whole new size; later
// changes are cut to that size.
TEST_P(BufferSlotsChoice, PicksAFreeBufferAndBringsItUpToDate) {
  const Choice& c = GetParam();
  BufferSlots slots = After(c.steps);
  // When no slot is free there is nothing more to check.
  EXPECT_EQ(slots.Next(), c.next);
  if (!c.next) return;
  EXPECT_EQ(slots.Stale(*c.next), c.lacks);
  // pending() must match whether damage is expected, and Sent returns that damage while it sends
  // the slot.
  EXPECT_EQ(slots.pending(), c.damage.has_value());
  if (c.damage) {
    EXPECT_EQ(slots.Sent(*c.next, 0), *c.damage);
  }
}

// The box around {10,10,5,5} and {30,2,4,4} spans x 10 to 34 and y 2 to 15, giving {10,2,24,13};
// {-5,70,20,30} cut to 100 x 80 keeps x 0 to 15 and y 70 to 80; a box starting at x 100 or ending
// at y 0 only touches an edge and adds nothing. In the reuse row slot 1 went out before
// {50,40,10,10} and {0,0,2,2}, so it lacks their box {0,0,60,50}, while the damage is only the
// change since the last send.
INSTANTIATE_TEST_SUITE_P(
    Cases, BufferSlotsChoice,
    ::testing::Values(
        Choice{"NewBuffersArePaintedWholeAndSentWhole", {Renew()}, 0, kSize, kSize},
        Choice{"TheHeldOneIsNeverDrawnInto",
               {Renew(), Send(0), Change({10, 10, 5, 5})},
               1,
               kSize,
               Rect{10, 10, 5, 5}},
        Choice{"NoneWhileEachIsHeld",
               {Renew(), Send(0), Change({1, 1, 1, 1}), Send(1), Change({2, 2, 1, 1})},
               std::nullopt,
               std::nullopt,
               std::nullopt},
        Choice{"TheOneSentLastLacksTheLeastAndIsTakenWhenFree",
               {Renew(), Send(0), Release(0), Change({10, 10, 5, 5})},
               0,
               Rect{10, 10, 5, 5},
               Rect{10, 10, 5, 5}},
        Choice{"TheOneSentLastIsTakenBeforeAnEarlierOneFreeToo",
               {Renew(), Send(0), Change({1, 1, 1, 1}), Send(1), Release(0), Release(1),
                Change({5, 5, 2, 2})},
               1,
               Rect{5, 5, 2, 2},
               Rect{5, 5, 2, 2}},
        Choice{"OneNeverSentLacksAll",
               {Renew(), Send(0), Release(0), Change({10, 10, 5, 5}), Send(0),
                Change({50, 40, 10, 10})},
               1,
               kSize,
               Rect{50, 40, 10, 10}},
        Choice{"AReusedBufferLacksWhatChangedSinceItWent",
               {Renew(), SendNext(), Change({10, 10, 5, 5}), SendNext(), Release(0),
                Change({50, 40, 10, 10}), SendNext(), Release(1), Change({0, 0, 2, 2})},
               1,
               Rect{0, 0, 60, 50},
               Rect{0, 0, 2, 2}},
        Choice{
            "DamageOfSeveralChangesIsTheBoxAroundThem",
            {Renew(), Send(0), Release(0), Change({10, 10, 5, 5}), Change({30, 2, 4, 4})},
            0,
            Rect{10, 2, 24, 13},
            Rect{10, 2, 24, 13}},
        Choice{"AChangeBeyondTheBuffersIsCutToThem",
               {Renew(), Send(0), Release(0), Change({-5, 70, 20, 30})},
               0,
               Rect{0, 70, 15, 10},
               Rect{0, 70, 15, 10}},
        Choice{
            "AChangeWhollyBeyondThemSendsNothing",
            {Renew(), Send(0), Release(0), Change({100, 0, 5, 5}), Change({0, -9, 5, 9})},
            0,
            std::nullopt,
            std::nullopt},
        Choice{"NothingChangedNothingToSend",
               {Renew(), Send(0), Release(0)},
               0,
               std::nullopt,
               std::nullopt},
        Choice{
            "ADiscardedBufferLacksAll",
            {Renew(), Send(0), Change({1, 1, 1, 1}), Send(1), Release(0),
             Change({2, 2, 1, 1}), Send(0), Release(1), Discard(1), Change({3, 3, 1, 1})},
            1,
            kSize,
            Rect{3, 3, 1, 1}},
        Choice{"GrownBuffersAreFreeAndPaintedWholeAtTheNewSize",
               {Renew(), Send(0), Change({1, 1, 1, 1}), Send(1), Renew({0, 0, 300, 200})},
               0,
               Rect{0, 0, 300, 200},
               Rect{0, 0, 300, 200}},
        Choice{"ShrunkBuffersCutLaterChangesToTheNewSize",
               {Renew(), Send(0), Release(0), Renew({0, 0, 40, 30}), Send(0), Release(0),
                Change({20, 20, 60, 60})},
               0,
               Rect{20, 20, 20, 10},
               Rect{20, 20, 20, 10}}),
    [](const auto& info) { return info.param.name; });

// What the buffer on screen may stand in for: the picture, while it lacks
// nothing of it.
TEST(BufferSlotsWhole, TheBufferSentLastIsWholeUntilTheNextChange) {
  BufferSlots slots;
  slots.Renewed(kSize);
  EXPECT_FALSE(slots.Whole()) << "none sent yet";
  slots.Sent(0, 0);
  EXPECT_TRUE(slots.Whole());
  slots.Changed({3, 3, 1, 1});
  EXPECT_FALSE(slots.Whole()) << "changed since it went";
  slots.Sent(1, 0);
  slots.Released(1);
  EXPECT_TRUE(slots.Whole()) << "held or not";
  // {200,200,1,1} lies outside 100 x 80, so it is cut to nothing and Whole stays true.
  slots.Changed({200, 200, 1, 1});
  EXPECT_TRUE(slots.Whole()) << "a change beyond it is none";
  slots.Renewed({0, 0, 50, 50});
  EXPECT_FALSE(slots.Whole()) << "new buffers hold nothing yet";
}

// Which buffers may give their memory back, and when.
struct Idle {
  std::string name;
  std::vector<Step> steps;
  // The moment IdleDueIn is asked at, in the same units as the send times.
  std::int64_t now;
  bool more;  // something else the last buffer may stand in for
  // Time left until spare memory may go: 0 when overdue, -1 when nothing is due.
  std::int64_t due;
  // One flag per slot, read up to kCount, so each list needs kCount entries.
  std::vector<bool> spare;
  friend void PrintTo(const Idle& c, std::ostream* out) { *out << c.name; }
};

class BufferSlotsIdle : public ::testing::TestWithParam<Idle> {};

TEST_P(BufferSlotsIdle, GivesBackWhatTheBufferOnScreenStandsInFor) {
  const Idle& c = GetParam();
  const BufferSlots slots = After(c.steps);
  EXPECT_EQ(slots.IdleDueIn(c.now, c.more), c.due);
  for (int i = 0; i < BufferSlots::kCount; ++i) {
    EXPECT_EQ(slots.Spare(i), c.spare[i]) << "slot " << i;
  }
}

// The due times put the pause at 250 ms after the last send: sent at 1000 and asked at 1100 leaves
// 150, sent at 3000 and asked at 3050 leaves 200, and asked at 2000 it is overdue, so 0. Nothing
// is due before any send, while a change waits, after IdleDone until the next send, or when no
// slot is spare and more is false.
INSTANTIATE_TEST_SUITE_P(
    Cases, BufferSlotsIdle,
    ::testing::Values(
        Idle{"NothingSentNothingToGive", {Renew()}, 0, true, -1, {true, true}},
        Idle{"TheSpareGoesAfterThePause",
             {Renew(), Send(0, 1000 * kMs)},
             1100 * kMs,
             false,
             150 * kMs,
             {false, true}},
        Idle{"OverdueIsDueNow",
             {Renew(), Send(0, 1000 * kMs)},
             2000 * kMs,
             false,
             0,
             {false, true}},
        Idle{"NotWhileSomethingWaitsToBeSent",
             {Renew(), Send(0, 1000 * kMs), Change({1, 1, 1, 1})},
             2000 * kMs,
             true,
             -1,
             {false, true}},
        Idle{"NotTheOneTheCompositorHolds",
             {Renew(), Send(0), Change({1, 1, 1, 1}), Send(1, 1000 * kMs)},
             2000 * kMs,
             false,
             -1,
             {false, false}},
        Idle{"TheBufferOnScreenStandsInForMoreWhenWhole",
             {Renew(), Send(0), Change({1, 1, 1, 1}), Send(1, 1000 * kMs)},
             2000 * kMs,
             true,
             0,
             {false, false}},
        Idle{"OnceForEachIdle",
             {Renew(), Send(0, 1000 * kMs), IdleDone()},
             2000 * kMs,
             true,
             -1,
             {false, true}},
        Idle{"AgainAfterTheNextFrame",
             {Renew(), Send(0, 1000 * kMs), IdleDone(), Release(0), Change({1, 1, 1, 1}),
              Send(0, 3000 * kMs)},
             3050 * kMs,
             false,
             200 * kMs,
             {false, true}},
        Idle{"ADiscardedBufferIsNotGivenTwice",
             {Renew(), Send(0, 1000 * kMs), Discard(1)},
             2000 * kMs,
             false,
             -1,
             {false, false}},
        Idle{"ADiscardedBufferSentAgainMayGoAgain",
             {Renew(), Send(0), Release(0), Discard(1), Change({1, 1, 1, 1}), Send(1),
              Release(1), Change({2, 2, 1, 1}), Send(0, 1000 * kMs)},
             2000 * kMs,
             false,
             0,
             {false, true}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace wayland
}  // namespace veskaro
