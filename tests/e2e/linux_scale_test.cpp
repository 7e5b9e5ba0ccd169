// The program at the desktop's scale: the DPI from Xft.dpi (xrdb) or from an
// XSETTINGS manager (xsettingsd), and bad settings taken as 96. At s = dpi / 96
// every place, size, the pen and the pointer are device pixels = round(logical × s);
// input and replay still meet on the same pixels.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/e2e/harness/named_case.h"
#include "tests/e2e/harness/outcome.h"
#include "tests/e2e/harness/program_test.h"
#include "tests/support/cursor.h"
#include "tests/support/ink.h"
#include "tests/support/layout.h"
#include "tests/support/pen.h"
#include "tests/support/wait.h"
#include "tests/support/x_windows.h"

namespace veskaro::e2e {
namespace {

constexpr int kScreenWidth = 2048, kScreenHeight = 1536;

struct ScaleCase : NamedCase {
  std::string resources;  // for xrdb
  std::string xsettings;  // for xsettingsd
  double dpi;             // what the program should take
  WindowManager manager = WindowManager::Absent;
  int titleFontSize = 0;  // openbox's, for a title bar taller than 22 pixels
};

class ScaleTest : public ProgramTestWithParam<ScaleCase> {
 protected:
  Session& StartScaled() {
    const ScaleCase& c = GetParam();
    return Start({.manager = c.manager,
                  .desktop = {kScreenWidth, kScreenHeight, c.resources, c.xsettings,
                              c.titleFontSize},
                  .dpi = c.dpi});
  }
  Rect Scaled(const Rect& r) {
    const Session& s = session();
    return {s.Scaled(r.x), s.Scaled(r.y), s.Scaled(r.width), s.Scaled(r.height)};
  }
  // Esc, as a user ends it: exit code 0 and nothing on standard error.
  void EndWithEsc() {
    session().input().Tap(XK_Escape);
    EXPECT_EQ(session().program().WaitForExit(), 0);
    EXPECT_EQ(session().program().Errors(), "");
  }
};

Rect Ring(const Rect& r) { return {r.x - 1, r.y - 1, r.width + 2, r.height + 2}; }

int OutsideCount(const Image& image, Rgb colour, const Rect& inner) {
  return image.Count(colour, Ring(inner)) - image.Count(colour, inner);
}

// The pixels of the one-pixel ring around `r` that lie within `bounds`.
int RingPixels(const Rect& r, const Rect& bounds) {
  const auto area = [&](const Rect& a) {
    const int w = std::min(a.right(), bounds.right()) - std::max(a.x, bounds.x);
    const int h = std::min(a.bottom(), bounds.bottom()) - std::max(a.y, bounds.y);
    return std::max(w, 0) * std::max(h, 0);
  };
  return area(Ring(r)) - area(r);
}

// Where the client area stands without a window manager: the declared outer
// rectangle scaled, centred on the screen, less the assumed frame scaled.
Rect UnmanagedClient(const Session& s, int screenWidth, int screenHeight) {
  const int outerWidth = s.Scaled(layout::kOuterOnScreen.width);
  const int outerHeight = s.Scaled(layout::kOuterOnScreen.height);
  const layout::FrameSides f = layout::kAssumedFrame;
  return {(screenWidth - outerWidth) / 2 + s.Scaled(f.left),
          (screenHeight - outerHeight) / 2 + s.Scaled(f.top),
          outerWidth - s.Scaled(f.left) - s.Scaled(f.right),
          outerHeight - s.Scaled(f.top) - s.Scaled(f.bottom)};
}

// Without a window manager the client area stands where the assumed frame
// (3, 3, 22, 3) scaled would put it, inside the declared outer rectangle
// (502 × 441) scaled, centred.
TEST_P(ScaleTest, WindowPlacedAndSizedAtScale) {
  Session& s = StartScaled();
  const Rect client = s.ClientOnScreen();
  EXPECT_GE(client.width, s.Scaled(layout::kControlsWidth));
  EXPECT_GE(client.height, s.Scaled(layout::kControlsHeight));
  if (GetParam().manager == WindowManager::Absent) {
    EXPECT_EQ(client, UnmanagedClient(s, kScreenWidth, kScreenHeight));
    return EndWithEsc();
  }
  // Under a manager: centred on the outer rectangle it really has.
  Rect outer;
  const bool centred = WaitUntil([&] {
    const std::optional<FrameExtents> f = NetFrameExtents(s.x(), s.mainWindow());
    const std::optional<Rect> c = RootRect(s.x(), s.mainWindow());
    if (!f || !c) return false;
    outer = {c->x - f->left, c->y - f->top, c->width + f->left + f->right,
             c->height + f->top + f->bottom};
    return outer.x == (kScreenWidth - outer.width) / 2 &&
           outer.y == (kScreenHeight - outer.height) / 2;
  });
  EXPECT_TRUE(centred) << "outer rectangle " << outer;
  EXPECT_EQ(outer.width, s.Scaled(layout::kOuterOnScreen.width)) << outer;
  if (GetParam().titleFontSize > 0) {
    // The case in point: the frame forbids the declared outer height.
    EXPECT_GT(outer.height, s.Scaled(layout::kOuterOnScreen.height)) << outer;
  } else {
    EXPECT_EQ(outer.height, s.Scaled(layout::kOuterOnScreen.height)) << outer;
  }
  EndWithEsc();
}

TEST_P(ScaleTest, CanvasAndButtonsAtTheirScaledPlaces) {
  Session& s = StartScaled();
  const Image client = s.CaptureClient();
  const Rgb background = client.At({2, 2});
  ASSERT_NE(background, kWhite);
  const Rect canvas = Scaled(layout::kCanvas);
  EXPECT_TRUE(client.All(kWhite, canvas)) << canvas;
  EXPECT_EQ(OutsideCount(client, background, canvas), RingPixels(canvas, client.Bounds()))
      << "the canvas is not at " << canvas;
  for (const Rect& declared : {layout::kClear, layout::kPlay}) {
    const Rect button = Scaled(declared);
    // At the smallest client area a frame allows, the buttons reach its edge.
    EXPECT_LE(button.bottom(), client.height()) << "cut off: " << button;
    EXPECT_LT(client.Count(background, button), button.width * button.height)
        << "nothing drawn at " << button;
    EXPECT_EQ(OutsideCount(client, background, button),
              RingPixels(button, client.Bounds()))
        << "the button at " << button << " is not drawn exactly there";
  }
  EndWithEsc();
}

// Focus on "clear" at start, a stroke replayed to the same pixels, both
// buttons clicked near their far corners, and the pen's band.
TEST_P(ScaleTest, StrokeReplayAndButtonsAtScale) {
  Session& s = StartScaled();
  pen().Stroke(Line({40, 60}, {400, 60}, 20));
  s.input().Tap(XK_space);  // the focused button: "clear"
  ExpectClicked(s, pen(), s.CaptureCanvas(), Clicked::Clear);

  const Path row = Line({40, 150}, {400, 150}, 20);
  Path zigzag = Line({60, 200}, {200, 280}, 15);
  for (const Point& p : Line({210, 270}, {380, 190}, 15)) zigzag.push_back(p);
  pen().Stroke(row);
  pen().Stroke(zigzag);
  const Image drawn = s.CaptureCanvas();

  // The band across the horizontal row, away from its joints.
  const int column = s.Scaled(215);
  int band = 0;
  for (int y = s.Scaled(130); y < s.Scaled(170); ++y)
    band += drawn.At({column, y}) == kBlack;
  EXPECT_NEAR(band, s.Scaled(4), 1) << "pen band at device column " << column;

  const Rect play = Scaled(layout::kPlay);
  s.ClickAt({play.right() - 3, play.bottom() - 3});
  ExpectClicked(s, pen(), drawn, Clicked::Play);
  const Rect clear = Scaled(layout::kClear);
  s.ClickAt({clear.x + 2, clear.bottom() - 3});
  ExpectClicked(s, pen(), drawn, Clicked::Clear);
  EndWithEsc();
}

// The hand nearest the scaled 32 × 32: the 64 × 64 one from 1.5 on.
TEST_P(ScaleTest, HandPointerAtTheFittingSize) {
  Session& s = StartScaled();
  s.input().MoveTo(s.FromCanvas(layout::Centre({0, 0, 448, 336})));
  const PointerImage hand = CommittedHand(GetParam().dpi >= 144 ? 64 : 32);
  PointerImage seen;
  EXPECT_TRUE(WaitUntil([&] {
    seen = CurrentCursor(s.x());
    return LookTheSame(seen, hand);
  })) << "pointer "
      << seen.width << "x" << seen.height << " hot spot (" << seen.xhot << ", "
      << seen.yhot << ")";
  EndWithEsc();
}

const std::string kXft = "Xft.dpi: ";
const std::string kXSettingsDpi = "Xft/DPI ";

INSTANTIATE_TEST_SUITE_P(
    Scales, ScaleTest,
    ::testing::Values(
        ScaleCase{"Xrdb96", kXft + "96", "", 96},
        ScaleCase{"Xrdb120", kXft + "120", "", 120},
        ScaleCase{"Xrdb144", kXft + "144", "", 144},
        ScaleCase{"Xrdb192", kXft + "192", "", 192},
        ScaleCase{"XrdbFractional120_5", kXft + "120.5", "", 120.5},
        ScaleCase{"XSettings168", "", kXSettingsDpi + std::to_string(168 * 1024), 168},
        ScaleCase{"XrdbBeforeXSettings", kXft + "144",
                  kXSettingsDpi + std::to_string(192 * 1024), 144},
        ScaleCase{"Openbox144", kXft + "144", "", 144, WindowManager::Openbox},
        ScaleCase{"OpenboxTallTitle96", "", "", 96, WindowManager::Openbox, 28},
        ScaleCase{"OpenboxTallTitle144", kXft + "144", "", 144, WindowManager::Openbox,
                  28},
        ScaleCase{"NoSetting", "", "", 96}, ScaleCase{"XrdbZero", kXft + "0", "", 96},
        ScaleCase{"XrdbNegative", kXft + "-144", "", 96},
        ScaleCase{"XrdbAbsurd", kXft + "1920", "", 96},
        ScaleCase{"XrdbNotANumber", kXft + "large", "", 96},
        ScaleCase{"XSettingsZero", "", kXSettingsDpi + "0", 96}),
    CaseName());

// A scale that makes the window larger than the screen: it still starts,
// centred, reaching past the screen's edges, and ends as usual.
class OversizeScaleTest : public ProgramTest {};

TEST_F(OversizeScaleTest, WindowLargerThanTheScreenStartsCentred) {
  Session& s = Start({.desktop = {1024, 768, kXft + "480", ""}, .dpi = 480}, false);
  const Window main = s.WaitForWindowTitled(layout::kTitle);
  const std::optional<Rect> client = RootRect(s.x(), main);
  ASSERT_TRUE(client);
  EXPECT_EQ(*client, UnmanagedClient(s, 1024, 768));
  ASSERT_TRUE(WaitUntil([&] { return HasKeyboardFocus(s.x(), main); }));
  s.input().Tap(XK_Escape);
  EXPECT_EQ(s.program().WaitForExit(), 0);
  EXPECT_EQ(s.program().Errors(), "");
}

// The fatal box grows with the scale too: its OK button is 80 x 26 scaled,
// where a click on its far corner dismisses it.
class FatalBoxScaleTest : public ProgramTestWithParam<int> {};

TEST_P(FatalBoxScaleTest, OkButtonScaledAndClickable) {
  const int dpi = GetParam();
  Session& s =
      Start({.build = Build::Faults,
             .environment = {{"VESKARO_FAIL_WINDOW", "1"}},
             .desktop = {kScreenWidth, kScreenHeight, kXft + std::to_string(dpi), ""},
             .dpi = static_cast<double>(dpi)},
            false);
  ExpectEnd(layout::kFatalExitCode, layout::FatalText("载入启动窗口失败"));
  const Window box = s.WaitForWindowTitled(layout::kFatalCaption);
  const std::vector<Window> children = Children(s.x(), box);
  ASSERT_EQ(children.size(), 1u) << "the box has no single OK button";
  const std::optional<Rect> ok = RootRect(s.x(), children.front());
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->width, s.Scaled(80));
  EXPECT_EQ(ok->height, s.Scaled(26));
  const std::optional<Rect> whole = RootRect(s.x(), box);
  ASSERT_TRUE(whole);
  EXPECT_GE(whole->width, s.Scaled(200));
  s.input().MoveTo({ok->right() - 2, ok->bottom() - 2});
  s.input().Press();
  s.input().Release();
  EXPECT_EQ(s.program().WaitForExit(), 255);
}

INSTANTIATE_TEST_SUITE_P(Scales, FatalBoxScaleTest, ::testing::Values(96, 144, 192),
                         [](const auto& info) {
                           return "Dpi" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace veskaro::e2e
