// Flood: a million pointer moves in one stroke, a click on "clear" right
// after them, and the memory they cost. How soon the click is answered is a
// figure of bench/program, not a check here.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "tests/e2e/harness/program_test.h"
#include "tests/support/layout.h"
#include "tests/support/program_window.h"

namespace veskaro::e2e::stress {
namespace {

using namespace std::chrono_literals;

constexpr long kFloodMoves = 1'000'000;
constexpr long long kMostBytesPerMove = 24;
// Where the flood moves: a band at the top of the canvas.
constexpr Rect kFloodBand{10, 10, 400, 50};
// The last move goes here, below the band: only the line to it paints it.
constexpr Point kSentinel{224, 300};

// A sanitizer's allocator keeps freed blocks aside and pads every block, so
// resident memory says nothing about the program's own there.
constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// The i-th move of the flood, never twice in a row at one place, so that
// each is a motion event of its own.
Point FloodPoint(long i) {
  return {kFloodBand.x + static_cast<int>((i * 7) % kFloodBand.width),
          kFloodBand.y + static_cast<int>((i * 3) % kFloodBand.height)};
}

using FloodTest = ProgramTest;

TEST_F(FloodTest, MillionMovesInOneStrokeThenClearIsHandledAndMemoryStaysSmall) {
  Session& s = Start();
  const pid_t pid = ProgramPid(s.x(), s.mainWindow());
  const long long before = StatusBytes(pid, "VmRSS");
  const Point canvas = s.FromCanvas({0, 0});
  pen().PressAt(FloodPoint(0));
  {
    Input::Batch together(s.input());
    for (long i = 1; i <= kFloodMoves; ++i) s.input().MoveTo(canvas + FloodPoint(i));
    s.input().MoveTo(canvas + kSentinel);
  }
  // Nothing is lost: the move after the whole flood is drawn, and then the
  // click behind it is handled.
  ASSERT_TRUE(WaitUntil([&] { return s.CaptureCanvas().At(kSentinel) == kBlack; }, 120s))
      << "the move after the flood was never drawn";
  pen().Release();
  s.ClickAt(layout::Centre(layout::kClear));
  ASSERT_TRUE(WaitUntil([&] { return s.CaptureCanvas().All(kWhite); }, 120s))
      << "the click on \"clear\" after the flood was never handled";

  // The peak holds the recording at its largest, before the clear let it go.
  const long long growth = StatusBytes(pid, "VmHWM") - before;
  const double perMove = static_cast<double>(growth) / kFloodMoves;
  std::printf("resident set: %lld bytes before, peak %lld bytes more: %.2f B per move\n",
              before, growth, perMove);
  if (!kSanitized) {
    EXPECT_LE(perMove, kMostBytesPerMove);
  }

  // Still responsive: a new stroke draws, Esc ends the run as usual.
  const Path after{{100, 150}, {300, 150}};
  pen().Stroke(after);
  EXPECT_EQ(Describe(MissingInk(s.CaptureCanvas(), after)), "none");
  s.input().Tap(XK_Escape);
  EXPECT_EQ(s.program().WaitForExit(), 0);
}

}  // namespace
}  // namespace veskaro::e2e::stress
