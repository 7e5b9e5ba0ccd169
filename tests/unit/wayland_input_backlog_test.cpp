/*
 * Checks InputBacklog, which holds input records filed by one thread until another takes them.
 * Apart from pointer moves and their frames, every record keeps its place and order. Once the
 * backlog reaches its pile-up size, a run of moves, with or without frames, shrinks to its newest
 * move, and a key, button press or entry ends such a run. Taking empties the backlog, so later
 * moves start a run of their own. A two-thread test files thousands of records while the other
 * thread keeps taking, and checks that the order and the move before each press survive.
 */
#include "ui/wayland/wayland_input_backlog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace veskaro::wayland {

// Lets gtest print a record's kind as a number, its surface pointer and every word when a
// comparison fails.
void PrintTo(const InputRecord& r, std::ostream* out) {
  *out << "{kind " << static_cast<int>(r.kind) << ", surface " << r.surface << ",";
  for (const std::uint32_t w : r.words) *out << " " << w;
  *out << "}";
}

namespace {

using Kind = InputRecord::Kind;

InputRecord Move(std::uint32_t time, std::uint32_t x, std::uint32_t y) {
  return {Kind::PointerMotion, nullptr, {time, x, y}};
}
const InputRecord kFrame{Kind::PointerFrame, nullptr, {}};
InputRecord Press(std::uint32_t time) {
  return {Kind::PointerButton, nullptr, {1, time, 272, 1}};
}
InputRecord Enter(int* surface) { return {Kind::PointerEnter, surface, {7, 256, 512}}; }
InputRecord KeyDown(std::uint32_t time) { return {Kind::Key, nullptr, {9, time, 30, 1}}; }
const InputRecord kModifiers{Kind::Modifiers, nullptr, {9, 1, 0, 0, 0}};

// Only its address is used, as the surface of entry records.
int surface;

struct Filing {
  std::string name;
  std::vector<InputRecord> filed, taken;
  friend void PrintTo(const Filing& f, std::ostream* out) { *out << f.name; }
};

class InputBacklogFilingTest : public ::testing::TestWithParam<Filing> {};

// Records as they pile up with the loop far behind.
TEST_P(InputBacklogFilingTest, KeepsEveryEventInOrderAndOnlyTheNewestOfARunOfMoves) {
  // A pile-up of 0 merges from the first record, so these runs show the merging alone.
  InputBacklog backlog(0);
  for (const InputRecord& r : GetParam().filed) backlog.File(r);
  std::vector<InputRecord> taken;
  backlog.TakeInto(taken);
  EXPECT_EQ(taken, GetParam().taken);
}

// Three moves, each with a frame, leave only the third and its frame; a move still waiting for its
// frame is replaced by the next move; a press, a key or an entry splits the moves into runs, and
// each run keeps its own newest move.
INSTANTIATE_TEST_SUITE_P(
    Runs, InputBacklogFilingTest,
    ::testing::Values(
        Filing{
            "MovesEachWithItsFrameBecomeTheLastInThePlaceOfTheFirst",
            {Move(1, 10, 10), kFrame, Move(2, 20, 20), kFrame, Move(3, 30, 40), kFrame},
            {Move(3, 30, 40), kFrame}},
        // A pointer of a seat before version 5 sends no frames.
        Filing{"MovesWithoutFramesMergeToo",
               {Move(1, 10, 10), Move(2, 20, 20), Move(3, 30, 40)},
               {Move(3, 30, 40)}},
        Filing{"AMoveWaitingForItsFrameTakesTheNext",
               {Move(1, 10, 10), Move(2, 20, 20), kFrame},
               {Move(2, 20, 20), kFrame}},
        Filing{"APressBetweenMovesKeepsBothRuns",
               {Move(1, 10, 10), kFrame, Move(2, 20, 20), kFrame, Press(3), kFrame,
                Move(4, 30, 30), kFrame, Move(5, 40, 40), kFrame},
               {Move(2, 20, 20), kFrame, Press(3), kFrame, Move(5, 40, 40), kFrame}},
        // The pointer's place on entering is where the moves start from.
        Filing{
            "AnEntryIsNoMoveToMergeInto",
            {Enter(&surface), kFrame, Move(1, 10, 10), kFrame, Move(2, 20, 20), kFrame},
            {Enter(&surface), kFrame, Move(2, 20, 20), kFrame}},
        // Keys come on the keyboard, between the pointer's frames.
        Filing{
            "AKeyBetweenMovesKeepsBothRuns",
            {Move(1, 10, 10), kFrame, kModifiers, KeyDown(2), Move(3, 20, 20), kFrame,
             Move(4, 30, 30), kFrame},
            {Move(1, 10, 10), kFrame, kModifiers, KeyDown(2), Move(4, 30, 30), kFrame}},
        Filing{"KeysAndPressesAreNeverMerged",
               {KeyDown(1), KeyDown(2), Press(3), kFrame, Press(4), kFrame},
               {KeyDown(1), KeyDown(2), Press(3), kFrame, Press(4), kFrame}}),
    [](const auto& info) { return info.param.name; });

// A loop that keeps up gets every move the compositor sent; merging begins
// only with the pile-up, and a run of moves that reaches it goes on as its
// newest.
TEST(InputBacklogTest, MovesAreMergedOnlyOnceThePileUpIsReached) {
  // With a pile-up of 4, the first move and its frame are kept, while the second to fourth moves
  // collapse into the fourth, leaving four records.
  InputBacklog backlog(4);
  backlog.File(Move(1, 10, 10));
  backlog.File(kFrame);
  backlog.File(Move(2, 20, 20));
  backlog.File(kFrame);
  backlog.File(Move(3, 30, 30));
  backlog.File(kFrame);
  backlog.File(Move(4, 40, 40));
  backlog.File(kFrame);
  std::vector<InputRecord> taken;
  backlog.TakeInto(taken);
  EXPECT_EQ(taken,
            (std::vector<InputRecord>{Move(1, 10, 10), kFrame, Move(4, 40, 40), kFrame}));
  // Taking emptied the backlog, so these three records stay below the pile-up and all of them are
  // kept.
  backlog.File(Move(5, 50, 50));
  backlog.File(kFrame);
  backlog.File(Move(6, 60, 60));
  taken.clear();
  backlog.TakeInto(taken);
  EXPECT_EQ(taken, (std::vector<InputRecord>{Move(5, 50, 50), kFrame, Move(6, 60, 60)}))
      << "taken, the backlog is below its pile-up again";
}

TEST(InputBacklogTest, TakingEmptiesItAndLaterMovesStartARunOfTheirOwn) {
  InputBacklog backlog(0);
  backlog.File(Move(1, 10, 10));
  backlog.File(kFrame);
  std::vector<InputRecord> first;
  backlog.TakeInto(first);
  // Move 2 does not merge with move 1, because move 1 was already taken.
  backlog.File(Move(2, 20, 20));
  backlog.File(kFrame);
  std::vector<InputRecord> second;
  backlog.TakeInto(second);
  EXPECT_EQ(first, (std::vector<InputRecord>{Move(1, 10, 10), kFrame}));
  EXPECT_EQ(second, (std::vector<InputRecord>{Move(2, 20, 20), kFrame}));
  std::vector<InputRecord> none;
  backlog.TakeInto(none);
  EXPECT_TRUE(none.empty());
}

// What a handler's own loop takes while the records taken before it are
// still being handed on goes after them.
TEST(InputBacklogTest, TakingIntoRecordsNotYetHandedOnAddsAfterThem) {
  InputBacklog backlog;
  std::vector<InputRecord> taken{KeyDown(1), KeyDown(2)};
  backlog.File(Press(3));
  backlog.TakeInto(taken);
  EXPECT_EQ(taken, (std::vector<InputRecord>{KeyDown(1), KeyDown(2), Press(3)}));
}

// A motion carries its time in the first word, and the button and key records here carry it in the
// second.
std::uint32_t TimeOf(const InputRecord& r) {
  return r.kind == Kind::PointerMotion ? r.words[0] : r.words[1];
}

// The reader files while the loop takes: every press comes once, in order,
// each right after the last move before it, and the stroke's last move
// comes last.
TEST(InputBacklogTest, FilingOnOneThreadWhileTakingOnAnotherLosesNothing) {
  constexpr std::uint32_t kPresses = 2'000, kMovesBetween = 50;
  // Each press follows 50 moves, and each record gets the next time, so 2000 × 51 records come
  // before the final move at 102001.
  constexpr std::uint32_t kLastTime = kPresses * (kMovesBetween + 1) + 1;
  InputBacklog backlog(0);
  std::thread reader([&] {
    std::uint32_t time = 0;
    for (std::uint32_t press = 0; press < kPresses; ++press) {
      for (std::uint32_t m = 0; m < kMovesBetween; ++m) {
        backlog.File(Move(++time, m, press));
        backlog.File(kFrame);
      }
      backlog.File(Press(++time));
      backlog.File(kFrame);
    }
    backlog.File(Move(++time, 1, 1));
    backlog.File(kFrame);
  });
  std::vector<InputRecord> all;
  std::vector<InputRecord> taken;
  // Stops once the final move, at kLastTime, sits just before the last record taken, its frame.
  while (all.size() < 2 || all[all.size() - 2].words[0] != kLastTime) {
    taken.clear();
    backlog.TakeInto(taken);
    all.insert(all.end(), taken.begin(), taken.end());
  }
  reader.join();
  std::uint32_t presses = 0;
  const InputRecord* before = nullptr;
  for (const InputRecord& r : all) {
    if (r.kind == Kind::PointerFrame) continue;
    if (before != nullptr) {
      // Times must rise strictly across all takes, so no record came out of order or twice.
      ASSERT_LT(TimeOf(*before), TimeOf(r));
    }
    if (r.kind == Kind::PointerButton) {
      ++presses;
      // A press must directly follow the move filed just before it, one time unit earlier: merging
      // may drop earlier moves but never that one.
      ASSERT_NE(before, nullptr);
      EXPECT_EQ(TimeOf(*before), TimeOf(r) - 1)
          << "the last move before a press was lost";
    }
    before = &r;
  }
  EXPECT_EQ(presses, kPresses);
}

}  // namespace
}  // namespace veskaro::wayland
