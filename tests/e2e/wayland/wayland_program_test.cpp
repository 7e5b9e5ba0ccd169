// The Linux program on a real Wayland compositor (a headless sway): its
// window, a stroke, its replay, clearing, closing, a lost compositor, and
// the choice of backend.
#include <gtest/gtest.h>

#include <string>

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

// The compositor's close request (sway's kill) closes as Esc does.
TEST_F(WaylandProgramTest, ClosedByTheCompositorEndsWithZero) {
  Start();
  ASSERT_TRUE(sway_.Command("[app_id=\"^veskaro$\"] kill"));
  EXPECT_EQ(program_->WaitForExit(), 0);
  EXPECT_EQ(program_->Errors(), "");
}

// The compositor gone at any moment ends the program as a lost X server
// does: one line saying which, and exit code 1.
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
  } else if (GetParam() == Moment::DuringReplay) {
    Stroke(300);  // a replay of four and a half seconds at least
    ClickAt(kPlay);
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

// With a compositor at hand and no X server, which backend starts shows in
// the message of the one that could not.
TEST(WaylandChoiceTest, OnlyTheForcedBackendIsTried) {
  SwaySession sway;
  struct Case {
    const char* name;
    std::optional<std::string> forced;
    int code;
    std::string errors;
  };
  const std::string noX = std::string("veskaro: cannot open the X display \"") + kNoX +
                          "\"; is DISPLAY set?\n";
  const Case cases[] = {
      {"unset: X11, as before", std::nullopt, 1, noX},
      {"empty: as unset", "", 1, noX},
      {"x11", "x11", 1, noX},
      {"a name not built in", "quartz", 1,
       "veskaro: VESKARO_BACKEND=\"quartz\" names no backend built in (x11, wayland)\n"},
  };
  for (const Case& c : cases) {
    Environment e = sway.ClientEnvironment();
    e["VESKARO_BACKEND"] = c.forced;
    ProgramProcess program(VESKARO_E2E_PROGRAM, kNoX, e);
    EXPECT_EQ(program.WaitForExit(), c.code) << c.name;
    EXPECT_EQ(program.Errors(), c.errors) << c.name;
    EXPECT_FALSE(sway.Command("[app_id=\"^veskaro$\"] nop")) << c.name;
  }
}

TEST(WaylandChoiceTest, ForcedWaylandWithoutCompositorSaysWhichAndExitsWithOne) {
  const TempDir runtime;
  ProgramProcess program(VESKARO_E2E_PROGRAM, kNoX,
                         {{"VESKARO_BACKEND", "wayland"},
                          {"XDG_RUNTIME_DIR", runtime.path().string()},
                          {"WAYLAND_DISPLAY", "wayland-9"}});
  EXPECT_EQ(program.WaitForExit(), 1);
  EXPECT_EQ(program.Errors(),
            "veskaro: cannot connect to the Wayland compositor \"wayland-9\"; is "
            "WAYLAND_DISPLAY set?\n");
  EXPECT_EQ(program.Output(), "");
}

// The backend's libraries come with its module; a program without the
// module beside it (nor installed) says so when the backend is forced.
TEST(WaylandChoiceTest, ForcedWaylandWithoutItsModuleSaysSoAndExitsWithOne) {
  SwaySession sway;
  const TempDir alone;
  const std::filesystem::path program = alone.path() / "veskaro";
  std::filesystem::copy_file(VESKARO_E2E_PROGRAM, program);
  ProgramProcess run(program, kNoX, WaylandForced(sway));
  EXPECT_EQ(run.WaitForExit(), 1);
  EXPECT_EQ(
      run.Errors(),
      "veskaro: cannot load the Wayland backend veskaro-wayland.so (not found beside " +
          alone.path().string() + "/)\n");
}

}  // namespace
}  // namespace veskaro::e2e
