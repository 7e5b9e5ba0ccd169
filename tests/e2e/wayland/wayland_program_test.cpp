// The Linux program on a real Wayland compositor (a headless sway): its
// window, a stroke, its replay, clearing, its memory at idle, closing and a
// lost compositor.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/e2e/wayland/wayland_fixture.h"

namespace veskaro::e2e {
namespace {

TEST_F(WaylandProgramTest, WindowHasTitleAppIdAndDeclaredClientSize) {
  Start();
  EXPECT_TRUE(sway_.Command("[app_id=\"^veskaro$\" title=\"^Veskaro 动画录制$\"] nop"));
  EXPECT_TRUE(sway_.Command("[app_id=\"^veskaro$\" floating] nop"))
      << "equal least and largest sizes make it a dialog that floats";
  const Image screen = sway_.Capture();
  EXPECT_EQ(screen.At({0, 0}), kFace);
  EXPECT_EQ(screen.At({kClient.right() - 1, kClient.bottom() - 1}), kFace);
  EXPECT_NE(screen.At({kClient.right(), 0}), kFace) << "wider than declared";
  EXPECT_NE(screen.At({0, kClient.bottom()}), kFace) << "taller than declared";
  Close();
}

TEST_F(WaylandProgramTest, StrokeDrawsReplayRedrawsItExactlyAndClearWipes) {
  Start();
  Stroke(300);
  // The Tab comes after every move, on the same connection: once its focus
  // mark shows, so does the whole stroke.
  sway_.Keys({"-k", "Tab"});
  ASSERT_TRUE(WaitUntil([&] { return sway_.Capture().At(kPlayFocusMark) == kBlack; }));
  const Image drawn = CanvasOf(sway_.Capture());
  EXPECT_GT(drawn.Count(kBlack), 0);
  EXPECT_EQ(drawn.Count(kBlack) + drawn.Count(kWhite), kCanvas.width * kCanvas.height)
      << "the pen blends";
  // 300 pieces at one a tick take four and a half seconds at least: the
  // replay is seen part way before it is seen whole.
  ClickAt(kPlay);
  ExpectReplayOf(drawn);
  ClickAt(kClear);
  ASSERT_TRUE(WaitUntil([&] { return CanvasOf(sway_.Capture()).All(kWhite); }));
  Close();
}

// The border sway gives the program's window: "csd" while the client is
// taken to draw its own frame, which is what a client that never asks gets.
std::string BorderOf(const std::string& tree) {
  const std::size_t view = tree.find("\"app_id\": \"veskaro\"");
  const std::string key = "\"border\": \"";
  const std::size_t border = tree.rfind(key, view);
  if (view == std::string::npos || border == std::string::npos) return "";
  const std::size_t start = border + key.size();
  return tree.substr(start, tree.find('"', start) - start);
}

// Sway offers to draw the frame: the window asks for it and draws none of
// its own; the configuration gives it no border, so the content stays at
// the layout's corner.
TEST_F(WaylandProgramTest, AsksForTheCompositorsFrameAndDrawsNoneItself) {
  Start();
  EXPECT_EQ(BorderOf(sway_.Tree()), "none");
  const Image screen = sway_.Capture();
  EXPECT_EQ(screen.At({0, 0}), kFace) << "a bar of its own above the content";
  EXPECT_EQ(screen.At({kCanvas.x, kCanvas.y}), kWhite);
  EXPECT_NE(screen.At({0, kClient.bottom()}), kFace);
  Close();
}

// Sway's "border csd" asks the client to draw its frame itself, "border
// none" takes that back: the window follows each answer, its bar above the
// content (window geometry at the corner) and then gone again.
TEST_F(WaylandProgramTest, FollowsTheCompositorsChangeOfMind) {
  Start();
  constexpr int kBar = 24;
  const auto contentAt = [&](int top) {
    const Image screen = sway_.Capture();
    return screen.At({0, top}) == kFace &&
           screen.At({kCanvas.x, kCanvas.y + top}) == kWhite &&
           screen.At({kCanvas.x - 1, kCanvas.y + top}) == kFace;
  };
  ASSERT_TRUE(sway_.Command("[app_id=\"^veskaro$\"] border csd"));
  ASSERT_TRUE(WaitUntil([&] { return contentAt(kBar); })) << "no bar of its own";
  EXPECT_EQ(BorderOf(sway_.Tree()), "csd");
  const Image framed = sway_.Capture();
  EXPECT_NE(framed.At({100, 2}), kFace);
  EXPECT_EQ(framed.At({100, 2}), framed.At({kClient.width - kBar - 2, 2}))
      << "one shade across the bar";
  ASSERT_TRUE(sway_.Command("[app_id=\"^veskaro$\"] border none"));
  ASSERT_TRUE(WaitUntil([&] { return contentAt(0); })) << "the bar stays";
  EXPECT_EQ(BorderOf(sway_.Tree()), "none");
  Close();
}

// A size the compositor forces on the window (tiled, it fills the screen)
// changes nothing of the content: at its declared size at the window's top
// left, the face beyond it; a stroke and its replay go on as ever, and the
// window is its declared size again once it floats.
TEST_F(WaylandProgramTest, ForcedSizeKeepsTheContentAtItsDeclaredSizeTopLeft) {
  Start();
  Stroke(300);  // a replay of four and a half seconds at least, seen on its way
  Sync();
  const Image drawn = CanvasOf(sway_.Capture());
  ASSERT_GT(drawn.Count(kBlack), 0);
  const Point beyond{kClient.right() + 100, kClient.bottom() + 100};
  ASSERT_TRUE(sway_.Command("[app_id=\"^veskaro$\"] floating disable"));
  ASSERT_TRUE(WaitUntil([&] { return sway_.Capture().At(beyond) == kFace; }))
      << "the window does not fill its tile";
  const Image tiled = sway_.Capture();
  EXPECT_EQ(tiled.At({0, 0}), kFace);
  EXPECT_EQ(CanvasOf(tiled).Differences(drawn), 0) << "the content moved or changed";
  ClickAt(kPlay);
  ExpectReplayOf(drawn);
  ASSERT_TRUE(sway_.Command("[app_id=\"^veskaro$\"] floating enable, move position 0 0"));
  ASSERT_TRUE(WaitUntil([&] {
    const Image screen = sway_.Capture();
    return screen.At(beyond) != kFace && screen.At({0, 0}) == kFace &&
           CanvasOf(screen).Differences(drawn) == 0;
  })) << "the floating window is not its declared size with the drawing";
  Close();
}

// The window's own events, as the test build traces them, where X11 raises
// them: the size it came up in, Shown once it is up, and SizeChanged again
// for each other size the compositor gives it (its tile, then its own
// size once it floats).
TEST_F(WaylandProgramTest, ShownOnceUpAndSizeChangedForEachOtherSize) {
  Environment environment = WaylandForced(sway_);
  environment["VESKARO_TRACE_WINDOW"] = "1";
  program_ =
      std::make_unique<ProgramProcess>(VESKARO_E2E_FAULTS_PROGRAM, kNoX, environment);
  ASSERT_TRUE(WaitUntil([this] {
    return sway_.Command("[app_id=\"^veskaro$\"] nop") &&
           CanvasOf(sway_.Capture()).All(kWhite);
  })) << program_->Errors();
  std::string trace = "size changed\nshown\n";
  ASSERT_TRUE(WaitUntil([&] { return program_->Errors() == trace; }))
      << program_->Errors();
  const Point beyond{kClient.right() + 100, kClient.bottom() + 100};
  ASSERT_TRUE(sway_.Command("[app_id=\"^veskaro$\"] floating disable"));
  ASSERT_TRUE(WaitUntil([&] { return sway_.Capture().At(beyond) == kFace; }));
  trace += "size changed\n";
  ASSERT_TRUE(WaitUntil([&] { return program_->Errors() == trace; }))
      << program_->Errors();
  ASSERT_TRUE(sway_.Command("[app_id=\"^veskaro$\"] floating enable, move position 0 0"));
  ASSERT_TRUE(WaitUntil([&] { return sway_.Capture().At(beyond) != kFace; }));
  trace += "size changed\n";
  ASSERT_TRUE(WaitUntil([&] { return program_->Errors() == trace; }))
      << program_->Errors();
  sway_.Keys({"-k", "Escape"});
  EXPECT_EQ(program_->WaitForExit(), 0);
  EXPECT_EQ(program_->Errors(), trace);
}

// The resident kB of the process's mapping named `name`; -1 when it has none.
long ResidentKb(pid_t pid, std::string_view name) {
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  long kb = -1;
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    // A mapping's first line begins with its range of addresses.
    if (line.find('-') < line.find(' ')) {
      inside = line.find(name) != std::string::npos;
    } else if (inside && line.rfind("Rss:", 0) == 0) {
      kb = std::max(kb, 0L) + std::stol(line.substr(4));
    }
  }
  return kb;
}

// At idle the buffer on screen holds the whole picture and the program's
// own copy of it goes; the next stroke brings that copy back whole, so
// nothing around the stroke changes and the replay still matches.
TEST_F(WaylandProgramTest, AtIdleThePictureIsKeptOnceAndTheNextStrokeFindsItWhole) {
  Start();
  Stroke(40);
  Sync();
  const Image before = CanvasOf(sway_.Capture());
  ASSERT_TRUE(WaitUntil(
      [&] { return ResidentKb(program_->pid(), "/memfd:veskaro-scene") == 0; }));
  VirtualPointer& p = sway_.pointer();
  constexpr int kRow = 300;
  p.MoveTo(kCanvas.x + 20, kCanvas.y + kRow);
  p.Press();
  p.MoveTo(kCanvas.x + 420, kCanvas.y + kRow);
  p.Release();
  Sync();
  const Image after = CanvasOf(sway_.Capture());
  int changed = 0, stray = 0;
  std::string firstStray;
  for (int y = 0; y < kCanvas.height; ++y) {
    for (int x = 0; x < kCanvas.width; ++x) {
      if (after.At({x, y}) == before.At({x, y})) continue;
      ++changed;
      // The pen, 4 pixels wide, reaches 2 rows either side of its path.
      if (std::abs(y - kRow) <= 3 && after.At({x, y}) == kBlack) continue;
      if (stray++ == 0) firstStray = std::to_string(x) + "," + std::to_string(y);
    }
  }
  EXPECT_GT(changed, 400 * 3);
  EXPECT_EQ(stray, 0) << "first at " << firstStray;
  EXPECT_EQ(sway_.Capture().At({2, 2}), kFace);
  ClickAt(kPlay);
  ExpectReplayOf(after);
  Close();
}

// The compositor's close request (sway's kill) closes as Esc does.
TEST_F(WaylandProgramTest, ClosedByTheCompositorEndsWithZero) {
  Start();
  ASSERT_TRUE(sway_.Command("[app_id=\"^veskaro$\"] kill"));
  EXPECT_EQ(program_->WaitForExit(), 0);
  EXPECT_EQ(program_->Errors(), "");
}

// The compositor gone at any moment ends the program as a lost X server
// does: one line saying which, and exit code 1; and through the ordinary
// shut-down, so that what it held is let go (the sanitizer build's leak
// check would add its report to the line, and its own exit code).
enum class Moment { Idle, MidStroke, DuringReplay };

class LostCompositorTest : public WaylandProgramTest,
                           public ::testing::WithParamInterface<Moment> {};

TEST_P(LostCompositorTest, EndsWithAMessageAndTheLostServerCode) {
  Start();
  VirtualPointer& p = sway_.pointer();
  if (GetParam() == Moment::MidStroke) {
    p.MoveTo(kCanvas.x + 20, kCanvas.y + 20);
    p.Press();
    p.MoveTo(kCanvas.x + 200, kCanvas.y + 100);
    // Recorded pieces, and the button still down.
    ASSERT_TRUE(WaitUntil([&] { return CanvasOf(sway_.Capture()).Count(kBlack) > 0; }));
  } else if (GetParam() == Moment::DuringReplay) {
    Stroke(300);  // a replay of four and a half seconds at least
    Sync();
    const int ink = CanvasOf(sway_.Capture()).Count(kBlack);
    ClickAt(kPlay);
    ASSERT_TRUE(WaitUntil([&] {
      const int now = CanvasOf(sway_.Capture()).Count(kBlack);
      return now > 0 && now < ink;
    })) << "the replay was never seen under way";
  }
  sway_.Kill();
  EXPECT_EQ(program_->WaitForExit(), 1);
  EXPECT_EQ(program_->Errors(),
            "veskaro: lost the connection to the Wayland compositor \"" +
                sway_.socketName() + "\"\n");
}

std::string MomentName(const ::testing::TestParamInfo<Moment>& info) {
  switch (info.param) {
    case Moment::Idle:
      return "Idle";
    case Moment::MidStroke:
      return "MidStroke";
    case Moment::DuringReplay:
      return "DuringReplay";
  }
  return "";
}

INSTANTIATE_TEST_SUITE_P(Moments, LostCompositorTest,
                         ::testing::Values(Moment::Idle, Moment::MidStroke,
                                           Moment::DuringReplay),
                         MomentName);

}  // namespace
}  // namespace veskaro::e2e
