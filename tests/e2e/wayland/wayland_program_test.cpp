// The Linux program on a real Wayland compositor (a headless sway): its
// window, a stroke, its replay, clearing, closing, a lost compositor, and
// the choice of backend.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/wayland/sway_session.h"
#include "tests/support/program_process.h"
#include "tests/support/wait.h"

namespace veskaro::e2e {
namespace {

// The window floats at the layout's top-left corner, with no frame: its
// client area is the layout's first pixels.
constexpr Rect kClient{0, 0, 496, 416};
constexpr Rect kCanvas{24, 24, 448, 336};
constexpr Point kClear{128 + 36, 368 + 20}, kPlay{256 + 36, 368 + 20};
constexpr Rgb kFace{0xF0, 0xF0, 0xF0};
// The first dot of the focus mark on "play".
constexpr Point kPlayFocusMark{256 + 4, 368 + 4};
// No X server answers on so high a display number.
constexpr const char* kNoX = ":987";

Environment WaylandForced(const SwaySession& sway) {
  Environment e = sway.ClientEnvironment();
  e["VESKARO_BACKEND"] = "wayland";
  return e;
}

Image CanvasOf(const Image& screen) {
  std::vector<Rgb> pixels;
  for (int y = kCanvas.y; y < kCanvas.bottom(); ++y) {
    for (int x = kCanvas.x; x < kCanvas.right(); ++x) pixels.push_back(screen.At({x, y}));
  }
  return Image({0, 0, kCanvas.width, kCanvas.height}, std::move(pixels));
}

class WaylandProgramTest : public ::testing::Test {
 protected:
  // The program's window, mapped with its first frame shown.
  void Start() {
    program_ =
        std::make_unique<ProgramProcess>(VESKARO_E2E_PROGRAM, kNoX, WaylandForced(sway_));
    ASSERT_TRUE(WaitUntil([this] {
      return sway_.Command("[app_id=\"^veskaro$\"] nop") &&
             CanvasOf(sway_.Capture()).All(kWhite);
    })) << program_->Errors();
  }
  // As the user ends it: Esc.
  void Close() {
    sway_.Keys({"-k", "Escape"});
    EXPECT_EQ(program_->WaitForExit(), 0);
    EXPECT_EQ(program_->Errors(), "");
  }
  // A stroke of `moves` pieces across the canvas, a zigzag in layout pixels.
  void Stroke(int moves) {
    VirtualPointer& p = sway_.pointer();
    p.MoveTo(kCanvas.x + 20, kCanvas.y + 20);
    p.Press();
    for (int i = 1; i <= moves; ++i) {
      p.MoveTo(kCanvas.x + 20 + i * 400 / moves, kCanvas.y + 20 + (i % 2) * 200);
    }
    p.Release();
  }
  void ClickAt(Point at) {
    sway_.pointer().MoveTo(at.x, at.y);
    sway_.pointer().Click();
  }

  SwaySession sway_;
  std::unique_ptr<ProgramProcess> program_;
};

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
  ASSERT_TRUE(
      WaitUntil([&] { return CanvasOf(sway_.Capture()).Differences(drawn) > 0; }));
  ASSERT_TRUE(WaitUntil([&] {
    return CanvasOf(sway_.Capture()).Differences(drawn) == 0;
  })) << "the replay does not end in the drawn picture";
  ClickAt(kClear);
  ASSERT_TRUE(WaitUntil([&] { return CanvasOf(sway_.Capture()).All(kWhite); }));
  Close();
}

TEST_F(WaylandProgramTest, LostCompositorEndsWithAMessageAndTheLostServerCode) {
  Start();
  sway_.Kill();
  EXPECT_EQ(program_->WaitForExit(), 1);
  EXPECT_EQ(program_->Errors(),
            "veskaro: lost the connection to the Wayland compositor \"" +
                sway_.socketName() + "\"\n");
}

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

}  // namespace
}  // namespace veskaro::e2e
