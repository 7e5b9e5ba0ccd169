// The desktop's own settings on Wayland, from a real settings portal on a
// bus of the test's own: the text factor scales the whole window as the
// output's scale does, at start and while the program runs, and a portal
// that is missing, hangs or dies leaves the program at the defaults
// without holding up its window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "tests/e2e/wayland/portal_session.h"
#include "tests/e2e/wayland/wayland_fixture.h"
#include "tests/support/layout.h"

namespace veskaro::e2e {
namespace {

// The window's places at a text factor, in the device pixels of an output
// at scale 1, with the window at the layout's top-left corner.
struct Scaled {
  double factor;
  int At(int logical) const { return static_cast<int>(std::lround(logical * factor)); }
  Rect Client() const { return {0, 0, At(kClient.width), At(kClient.height)}; }
  Rect Canvas() const {
    return {At(kCanvas.x), At(kCanvas.y), At(kCanvas.width), At(kCanvas.height)};
  }
  Point InCanvas(int x, int y) const { return {At(kCanvas.x + x), At(kCanvas.y + y)}; }
};

// The window shows at this factor: its face fills its last pixel, the
// layout's background is just beyond, and the canvas is where it goes.
bool ShowsAt(const Image& screen, const Scaled& s) {
  const Rect client = s.Client(), canvas = s.Canvas();
  return screen.At({client.right() - 1, client.bottom() - 1}) == kFace &&
         screen.At({client.right(), client.bottom() - 1}) != kFace &&
         screen.At({client.right() - 1, client.bottom()}) != kFace &&
         screen.At({canvas.x - 1, canvas.y}) == kFace &&
         screen.At({canvas.right() - 1, canvas.bottom() - 1}) == kWhite &&
         screen.At({canvas.right(), canvas.bottom() - 1}) == kFace;
}

// The black rows of device column `x` around `centre`: the first and how many.
struct Band {
  int first = -1, length = 0;
};
Band BlackRun(const Image& screen, int x, int centre) {
  Band run;
  for (int y = centre - 12; y < centre + 12; ++y) {
    if (screen.At({x, y}) != kBlack) continue;
    if (run.first < 0) run.first = y;
    ++run.length;
  }
  return run;
}

class WaylandPortalTest : public ::testing::Test {
 protected:
  void StartProgram(const PortalSession& desktop) {
    Environment e = WaylandForced(sway_);
    for (const auto& [name, value] : desktop.ClientEnvironment()) e[name] = value;
    program_ = std::make_unique<ProgramProcess>(VESKARO_E2E_PROGRAM, kNoX, e);
  }
  // Waits until the window shows at `factor`; false if it never does.
  bool WaitForFactor(double factor) {
    return WaitUntil([&] { return ShowsAt(sway_.Capture(), Scaled{factor}); });
  }
  // A horizontal stroke at the canvas's logical height `y`, from x 100 to
  // 300, with the pointer at the window's surface pixels for `s`.
  void Stroke(const Scaled& s, int y) {
    VirtualPointer& p = sway_.pointer();
    const Point from = s.InCanvas(100, y), to = s.InCanvas(300, y);
    p.MoveTo(from.x, from.y);
    p.Press();
    p.MoveTo(to.x, to.y);
    p.Release();
  }
  // The band the stroke at `y` leaves across the canvas's middle, once it
  // shows.
  std::optional<Band> ShownBand(const Scaled& s, int y) {
    const Point middle = s.InCanvas(200, y);
    Band band;
    if (!WaitUntil([&] {
          band = BlackRun(sway_.Capture(), middle.x, middle.y);
          return band.length > 0;
        }))
      return std::nullopt;
    return band;
  }
  // Proves the program took every input so far: Tab's focus mark shows,
  // three device pixels into the button.
  void Sync(const Scaled& s) {
    const Point play{s.At(kPlayFocusMark.x - 3) + 3, s.At(kPlayFocusMark.y - 3) + 3},
        clear{s.At(kClearFocusMark.x - 3) + 3, s.At(kClearFocusMark.y - 3) + 3};
    const bool onPlay = sway_.Capture().At(play) == kBlack;
    sway_.Keys({"-k", "Tab"});
    ASSERT_TRUE(
        WaitUntil([&] { return sway_.Capture().At(onPlay ? clear : play) == kBlack; }));
  }
  void Close() {
    sway_.Keys({"-k", "Escape"});
    EXPECT_EQ(program_->WaitForExit(), 0);
    EXPECT_EQ(program_->Errors(), "");
  }

  SwaySession sway_;
  std::unique_ptr<ProgramProcess> program_;
};

// Large Text at 1.5: the window, its controls and the pen at 1.5 times the
// device size of scale 1, from the first frame on, and a replay that
// matches the live drawing pixel for pixel.
TEST_F(WaylandPortalTest, TheTextFactorScalesTheWholeWindowAndThePen) {
  PortalSession desktop(sway_.ClientEnvironment(), "text-scaling-factor=1.5");
  StartProgram(desktop);
  const Scaled large{1.5};
  ASSERT_TRUE(WaitForFactor(1.5)) << program_->Errors();
  Stroke(large, 100);
  const std::optional<Band> band = ShownBand(large, 100);
  ASSERT_TRUE(band) << "the stroke never showed";
  EXPECT_EQ(band->length, 6) << "the pen is not 4 logical pixels at 1.5";
  // Many short strokes, each at least two pieces whatever moves the program
  // merges, so that the replay lasts long enough to be seen.
  VirtualPointer& p = sway_.pointer();
  for (int i = 0; i < 40; ++i) {
    const Point from = large.InCanvas(20 + i * 10, 150),
                to = large.InCanvas(25 + i * 10, 250);
    p.MoveTo(from.x, from.y);
    p.Press();
    p.MoveTo(to.x, to.y);
    p.Release();
  }
  const Rect canvas = large.Canvas();
  const auto capture = [&] { return sway_.Capture(canvas); };
  Sync(large);
  const Image drawing = capture();
  ASSERT_FALSE(
      drawing.All(kWhite, {canvas.x, canvas.y + large.At(150), canvas.width, 10}));
  sway_.pointer().MoveTo(large.At(kPlay.x), large.At(kPlay.y));
  sway_.pointer().Click();
  EXPECT_EQ(WatchReplay(capture, drawing).Fault(), "");
  Close();
}

// The factor goes from 1 to 1.25 while the program runs: the window grows
// to 1.25 times, the drawing kept and stretched, and later strokes drawn
// at the new size.
TEST_F(WaylandPortalTest, AChangedTextFactorResizesTheWindowAndKeepsTheDrawing) {
  PortalSession desktop(sway_.ClientEnvironment(), "text-scaling-factor=1.0");
  StartProgram(desktop);
  ASSERT_TRUE(WaitForFactor(1)) << program_->Errors();
  Stroke(Scaled{1}, 48);
  const std::optional<Band> old = ShownBand(Scaled{1}, 48);
  ASSERT_TRUE(old) << "the stroke never showed";
  EXPECT_EQ(old->length, 4);
  desktop.Set("text-scaling-factor", "1.25");
  const Scaled larger{1.25};
  ASSERT_TRUE(WaitForFactor(1.25)) << "not laid out again at 1.25";
  const Point middle = larger.InCanvas(200, 48);
  EXPECT_EQ(BlackRun(sway_.Capture(), middle.x, middle.y).length, 5)
      << "the old stroke, stretched, is 1.25 times as thick";
  Stroke(larger, 152);
  const std::optional<Band> band = ShownBand(larger, 152);
  ASSERT_TRUE(band) << "the stroke drawn after the change never showed";
  EXPECT_EQ(band->length, 5);
  EXPECT_EQ(band->first, larger.At(kCanvas.y + 150)) << "not where the pointer drew";
  Close();
}

// Whether the screen shows the program's hand `size` device pixels square,
// its hot pixel at `at`: the 64 one's pixels where it is that large, else
// the 32 one's repeated to that size.
bool ShowsHandOfSize(const Image& screen, Point at, int size) {
  const art::HandImage& hand = size == 64 ? art::kHands[1] : art::kHands[0];
  const int stride = (hand.size + 7) / 8;
  auto bit = [&](const unsigned char* bits, int x, int y) {
    return (bits[y * stride + x / 8] >> (x % 8)) & 1;
  };
  const Point hot{hand.hotX * size / hand.size, hand.hotY * size / hand.size};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int hx = x * hand.size / size, hy = y * hand.size / size;
      if (!bit(hand.maskBits, hx, hy)) continue;
      const Rgb want = bit(hand.bits, hx, hy) ? kBlack : kWhite;
      if (screen.At({at.x - hot.x + x, at.y - hot.y + y}) != want) return false;
    }
  }
  return true;
}

// The box where the screen with the pointer differs from the screen
// without, around `at`.
Rect PointerBox(const Image& without, const Image& with, Point at) {
  int left = at.x, top = at.y, right = at.x, bottom = at.y;
  for (int y = at.y - 10; y < at.y + 80; ++y) {
    for (int x = at.x - 10; x < at.x + 80; ++x) {
      if (with.At({x, y}) == without.At({x, y})) continue;
      left = std::min(left, x), top = std::min(top, y);
      right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
    }
  }
  return {left, top, right - left, bottom - top};
}

bool SameWithin(const Image& a, const Image& b, const Rect& area) {
  for (int y = area.y; y < area.bottom(); ++y) {
    for (int x = area.x; x < area.right(); ++x) {
      if (a.At({x, y}) != b.At({x, y})) return false;
    }
  }
  return true;
}

// The pointer at the desktop's size, the environment's where it names one;
// the hand never below its own 32 pixels, its hot spot where the pen draws.
struct PointerCase {
  const char* name;
  std::string keys;
  Environment environment;
  int arrowSize;  // the theme's nominal size shown
  int handSize;
};

class WaylandPortalPointerTest : public WaylandPortalTest,
                                 public ::testing::WithParamInterface<PointerCase> {
 protected:
  void StartWith(const PortalSession& desktop, const Environment& extra) {
    Environment e = WaylandForced(sway_);
    for (const auto& [name, value] : desktop.ClientEnvironment()) e[name] = value;
    e["XCURSOR_SIZE"] = std::nullopt;
    e["XCURSOR_THEME"] = std::nullopt;
    for (const auto& [name, value] : extra) e[name] = value;
    program_ = std::make_unique<ProgramProcess>(VESKARO_E2E_PROGRAM, kNoX, e);
  }
  // The arrow beside the canvas of the theme's `arrowSize` (its pictures
  // fill less than their size, more than half of it), unlike `unlike`
  // where given; the hand over the canvas `handSize` square. The screen
  // with the arrow.
  Image ExpectPointer(int arrowSize, int handSize, const Image* unlike = nullptr) {
    const Image without = sway_.Capture();
    sway_.pointer().MoveTo(kArrowAt.x, kArrowAt.y);
    Rect box;
    std::optional<Image> with;
    EXPECT_TRUE(WaitUntil([&] {
      with = sway_.CaptureWithPointer();
      box = PointerBox(without, *with, kArrowAt);
      return box.height > arrowSize / 2 && box.height <= arrowSize &&
             box.width <= arrowSize &&
             (unlike == nullptr || !SameWithin(*unlike, *with, box));
    })) << "the arrow is "
        << box << ", not of size " << arrowSize;
    const Point at = Scaled{1}.InCanvas(200, 150);
    sway_.pointer().MoveTo(at.x, at.y);
    EXPECT_TRUE(WaitUntil([&] {
      return ShowsHandOfSize(sway_.CaptureWithPointer(), at, handSize);
    })) << "no hand of "
        << handSize << " pixels with its hot spot at the pointer";
    return *with;
  }

  static constexpr Point kArrowAt{40, 370};
};

TEST_P(WaylandPortalPointerTest, TheArrowAndTheHandTakeTheDesktopsSize) {
  const PointerCase& c = GetParam();
  PortalSession desktop(sway_.ClientEnvironment(), c.keys);
  StartWith(desktop, c.environment);
  ASSERT_TRUE(WaitForFactor(1)) << program_->Errors();
  ExpectPointer(c.arrowSize, c.handSize);
  // The pen's dot lands on the hand's hot spot.
  const Point at = Scaled{1}.InCanvas(200, 150);
  sway_.pointer().Click();
  EXPECT_TRUE(WaitUntil([&] { return sway_.Capture().At(at) == kBlack; }))
      << "the pen drew elsewhere than the hot spot";
  Close();
}

INSTANTIATE_TEST_SUITE_P(
    Pointers, WaylandPortalPointerTest,
    ::testing::Values(
        PointerCase{"Large", "cursor-size=48", {}, 48, 48},
        PointerCase{
            "TheEnvironmentWins", "cursor-size=48", {{"XCURSOR_SIZE", "24"}}, 24, 32}),
    [](const auto& info) { return std::string(info.param.name); });

// The size and the theme changed while the program runs: both pictures
// follow at once.
TEST_F(WaylandPortalPointerTest, AChangedSizeOrThemeChangesThePointer) {
  PortalSession desktop(sway_.ClientEnvironment(), "cursor-size=24");
  StartWith(desktop, {});
  ASSERT_TRUE(WaitForFactor(1)) << program_->Errors();
  ExpectPointer(24, 32);
  desktop.Set("cursor-size", "64");
  const Image adwaita = ExpectPointer(64, 64);
  desktop.Set("cursor-theme", "DMZ-White");
  ExpectPointer(64, 64, &adwaita);
  Close();
}

// The error box, at the desktop's text factor as the window is: at 1.5 the
// box, laid out by its text, margins and OK, is half as large again as at
// the defaults.
TEST_F(WaylandPortalTest, TheErrorBoxTakesTheTextFactor) {
  // The OK button's outer shadow, which nothing else in the box wears.
  constexpr Rgb kDarkShadow{0x69, 0x69, 0x69};
  struct Shown {
    Point size;  // the box floats at the layout's top-left corner
  };
  const auto show = [&](const PortalSession& desktop) {
    Environment e = WaylandForced(sway_);
    for (const auto& [name, value] : desktop.ClientEnvironment()) e[name] = value;
    e["VESKARO_FAIL_WINDOW"] = "1";
    ProgramProcess program(VESKARO_E2E_FAULTS_PROGRAM, kNoX, e);
    Image screen = sway_.Capture();
    EXPECT_TRUE(WaitUntil([&] {
      screen = sway_.Capture();
      return screen.Count(kDarkShadow) > 0;
    })) << program.Errors();
    Shown shown{{0, 0}};
    while (screen.At({shown.size.x, 0}) == kFace) ++shown.size.x;
    while (screen.At({0, shown.size.y}) == kFace) ++shown.size.y;
    sway_.Keys({"-k", "Return"});
    EXPECT_EQ(program.WaitForExit(), layout::kFatalExitCode);
    EXPECT_TRUE(WaitUntil([&] { return sway_.Capture().Count(kDarkShadow) == 0; }));
    return shown;
  };
  const Shown plain = show(PortalSession());
  const Shown large =
      show(PortalSession(sway_.ClientEnvironment(), "text-scaling-factor=1.5"));
  EXPECT_NEAR(large.size.x, plain.size.x * 1.5, 3);
  EXPECT_NEAR(large.size.y, plain.size.y * 1.5, 3);
}

// A bus without a portal: the defaults, and no portal was started for the
// program.
TEST_F(WaylandPortalTest, WithoutAPortalTheDefaultsAndNothingStarted) {
  PortalSession desktop;
  StartProgram(desktop);
  ASSERT_TRUE(WaitForFactor(1)) << program_->Errors();
  Stroke(Scaled{1}, 100);
  const std::optional<Band> band = ShownBand(Scaled{1}, 100);
  ASSERT_TRUE(band) << "the stroke never showed";
  EXPECT_EQ(band->length, 4);
  EXPECT_FALSE(desktop.PortalOwned()) << "the program had the bus start the portal";
  EXPECT_EQ(desktop.BusLog().find("Activating service"), std::string::npos)
      << desktop.BusLog();
  Close();
}

// A portal that answers nothing (stopped): the window comes all the same,
// at the defaults, while the portal is still stopped. Then it either goes
// on, and its late answer is followed, or dies with the call pending, and
// the program goes on at the defaults.
struct HangCase {
  const char* name;
  bool resumed;
  double factorAfter;
};

class WaylandHungPortalTest : public WaylandPortalTest,
                              public ::testing::WithParamInterface<HangCase> {};

TEST_P(WaylandHungPortalTest, TheWindowComesAtTheDefaultsWithoutWaitingForIt) {
  PortalSession desktop(sway_.ClientEnvironment(), "text-scaling-factor=1.5");
  desktop.Stop();
  StartProgram(desktop);
  ASSERT_TRUE(WaitForFactor(1)) << program_->Errors();
  if (GetParam().resumed)
    desktop.Resume();
  else
    desktop.Kill();
  ASSERT_TRUE(WaitForFactor(GetParam().factorAfter)) << program_->Errors();
  const Scaled after{GetParam().factorAfter};
  Sync(after);
  EXPECT_TRUE(ShowsAt(sway_.Capture(), after));
  Close();
}

INSTANTIATE_TEST_SUITE_P(Portals, WaylandHungPortalTest,
                         ::testing::Values(HangCase{"Resumed", true, 1.5},
                                           HangCase{"Killed", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace veskaro::e2e
