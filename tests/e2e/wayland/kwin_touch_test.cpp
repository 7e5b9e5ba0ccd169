// A finger on kwin's touchscreen, through its fake input: it draws as the
// left button does, in the X11 program under kwin's X server (which turns
// touch into the pointer's events for a client that asks for nothing more)
// and in the Wayland program on wl_touch. A tap presses a button, a finger
// that slides off one does not, and a second finger while the first is down
// does nothing.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/wayland/kwin_session.h"
#include "tests/e2e/wayland/wayland_fixture.h"

namespace veskaro::e2e {
namespace {

constexpr Rect kClearButton{128, 368, 72, 40}, kPlayButton{256, 368, 72, 40};

struct TouchCase {
  const char* scale;  // as kwin takes it
  int n120;           // the same in 120ths
  const char* backend;
};

void PrintTo(const TouchCase& c, std::ostream* out) {
  *out << c.backend << ' ' << c.scale;
}
std::string NameOf(const ::testing::TestParamInfo<TouchCase>& info) {
  return std::string(info.param.backend) == "x11"
             ? "X11Scale" + std::to_string(info.param.n120 * 100 / 120)
             : "WaylandScale" + std::to_string(info.param.n120 * 100 / 120);
}

Image Cut(const Image& screen, const Rect& r) {
  std::vector<Rgb> pixels;
  for (int y = r.y; y < r.bottom(); ++y) {
    for (int x = r.x; x < r.right(); ++x) pixels.push_back(screen.At({x, y}));
  }
  return Image({0, 0, r.width, r.height}, std::move(pixels));
}

// Whether any pixel of `area` is darker than mid-grey: a focus mark's dots.
bool Dark(const Image& screen, const Rect& area) {
  for (int y = area.y; y < area.bottom(); ++y) {
    for (int x = area.x; x < area.right(); ++x) {
      if (screen.At({x, y}).r < 0x60) return true;
    }
  }
  return false;
}

class KwinTouchTest : public ::testing::TestWithParam<TouchCase> {
 protected:
  bool X11() const { return std::string(GetParam().backend) == "x11"; }
  int D(int logical) const { return (2 * logical * n120_ + 120) / 240; }
  double S() const { return n120_ / 120.0; }

  // The program's window shown whole: the canvas white at its scaled size
  // with the face beside it, on kwin's black desktop (kwin shows the X11
  // program's icon, white too, in its title bar).
  void Start() {
    Environment e = kwin_.ClientEnvironment();
    e["VESKARO_BACKEND"] = GetParam().backend;
    program_ = std::make_unique<ProgramProcess>(
        VESKARO_E2E_PROGRAM, X11() ? kwin_.XDisplay() : std::string(kNoX), e);
    ASSERT_TRUE(WaitUntil([&] {
      const Image screen = kwin_.Capture();
      const Rect all = screen.Bounds();
      for (int i = 0; i < all.width * all.height; ++i) {
        const Point p{i % all.width, i / all.width};
        const Rect canvas{p.x, p.y, D(kCanvas.width), D(kCanvas.height)};
        if (screen.At(p) != kWhite || screen.At({p.x - 1, p.y}) != kFace ||
            screen.At({canvas.right(), p.y}) != kFace || !screen.All(kWhite, canvas)) {
          continue;
        }
        content_ = {p.x - D(kCanvas.x), p.y - D(kCanvas.y)};
        return true;
      }
      return false;
    })) << program_->Errors();
  }

  // The layout's logical point of the content's logical point (x, y).
  double X(double x) const { return content_.x / S() + x; }
  double Y(double y) const { return content_.y / S() + y; }
  // The screen's device pixels of the content's logical rectangle.
  Rect OnScreen(const Rect& r) const {
    return {content_.x + D(r.x), content_.y + D(r.y), D(r.width), D(r.height)};
  }
  Image Look(const Rect& r) const { return Cut(kwin_.Capture(), OnScreen(r)); }
  Image Canvas() const { return Look(kCanvas); }

  void Down(std::uint32_t id, double x, double y) {
    kwin_.input().TouchDown(id, X(x), Y(y));
  }
  void Move(std::uint32_t id, double x, double y) {
    kwin_.input().TouchMove(id, X(x), Y(y));
  }
  void Up(std::uint32_t id) { kwin_.input().TouchUp(id); }
  void Tap(Point at) {
    Down(0, at.x + 0.5, at.y + 0.5);
    Up(0);
  }
  void Click(Point at) {
    kwin_.input().MoveTo(X(at.x + 0.5), Y(at.y + 0.5));
    kwin_.input().Press();
    kwin_.input().Release();
  }

  // Twenty steps of 10 logical pixels to the right from the even point of
  // the layout nearest the canvas's (100, y), by a finger or by the mouse:
  // there the pointer, which kwin puts on whole device pixels, and the
  // finger, which it leaves where it is, agree. Returns once it shows whole.
  void Stroke(bool finger, int y) {
    const auto even = [](double v) { return 2 * static_cast<int>(std::lround(v / 2)); };
    from_ = {even(X(kCanvas.x + 100)), even(Y(kCanvas.y + y))};
    const auto to = [&](int i) { return from_.x + 10.0 * i; };
    FakeInput& input = kwin_.input();
    if (finger) {
      input.TouchDown(0, to(0), from_.y);
      for (int i = 1; i <= 20; ++i) input.TouchMove(0, to(i), from_.y);
      input.TouchUp(0);
    } else {
      input.MoveTo(to(0), from_.y);
      input.Press();
      for (int i = 1; i <= 20; ++i) input.MoveTo(to(i), from_.y);
      input.Release();
    }
    const Point end{static_cast<int>(to(20) * S()), static_cast<int>(from_.y * S())};
    ASSERT_TRUE(WaitUntil([&] { return kwin_.Capture().At(end) == kBlack; }))
        << "the stroke never showed where it was drawn";
  }
  // The canvas's device pixel, with fractions, of the layout's logical x or y.
  double InCanvasX(double x) const { return x * S() - content_.x - D(kCanvas.x); }
  double InCanvasY(double y) const { return y * S() - content_.y - D(kCanvas.y); }

  // Waits until the program has handled the input sent so far: a Tab
  // after it moves the focus mark between the buttons.
  void Sync() {
    const Rect playMark = OnScreen({kPlay.x - 30, kPlay.y - 18, 50, 3});
    const bool onPlay = Dark(kwin_.Capture(), playMark);
    kwin_.input().Tap(KEY_TAB);
    ASSERT_TRUE(WaitUntil([&] { return Dark(kwin_.Capture(), playMark) != onPlay; }))
        << "the program did not answer the key";
  }

  // As the user ends it: Esc.
  void Close() {
    kwin_.input().Tap(KEY_ESC);
    EXPECT_EQ(program_->WaitForExit(), 0);
    EXPECT_EQ(program_->Errors(), "");
  }

  KwinSession kwin_{GetParam().scale, X11() ? Xwayland::On : Xwayland::Off};
  int n120_ = GetParam().n120;
  std::unique_ptr<ProgramProcess> program_;
  Point content_;
  Point from_;  // where the last stroke began, the layout's logical pixels
};

// The ink lies under the finger's path (the pen's round ends reach two
// logical pixels past its points; kwin may put the content a device pixel
// off its logical place), and the mouse along the same path draws exactly
// the same pixels.
TEST_P(KwinTouchTest, AFingerStrokeDrawsUnderTheFingerWhatTheMouseDraws) {
  Start();
  ASSERT_NO_FATAL_FAILURE(Stroke(true, 100));
  const Image byFinger = Canvas();
  const Rect ink = byFinger.BoundsOf(kBlack);
  EXPECT_NEAR(ink.x, InCanvasX(from_.x - 2), S() + 1);
  EXPECT_NEAR(ink.right(), InCanvasX(from_.x + 202), S() + 1);
  EXPECT_NEAR(ink.y + ink.height / 2.0, InCanvasY(from_.y), S());
  EXPECT_NEAR(ink.height, D(4), 1);
  Click(kClear);
  ASSERT_TRUE(WaitUntil([&] { return Canvas().All(kWhite); }));
  ASSERT_NO_FATAL_FAILURE(Stroke(false, 100));
  EXPECT_EQ(Canvas().Differences(byFinger), 0);
  Close();
}

INSTANTIATE_TEST_SUITE_P(Kwin, KwinTouchTest,
                         ::testing::Values(TouchCase{"1", 120, "wayland"},
                                           TouchCase{"1.5", 180, "wayland"}),
                         NameOf);

#ifdef VESKARO_E2E_X11
// The X11 program through kwin's X server, which gives a client that asks
// for nothing but the core pointer a finger's touches as the left button:
// a stroke draws along the finger's path (kwin hands touches to X11
// windows two logical pixels up and left of where it hands the pointer's,
// hence the leeway). A tap is left out: in about one run of five the X
// server delivers a tap's press and never its release, whatever the
// client.
class KwinXwaylandTouchTest : public KwinTouchTest {};

TEST_P(KwinXwaylandTouchTest, TheX11ProgramDrawsWithAFinger) {
  Start();
  ASSERT_NO_FATAL_FAILURE(Stroke(true, 100));
  const Rect ink = Canvas().BoundsOf(kBlack);
  EXPECT_NEAR(ink.x, InCanvasX(from_.x - 2), 3);
  EXPECT_NEAR(ink.y + ink.height / 2.0, InCanvasY(from_.y), 3);
  EXPECT_NEAR(ink.width, 204, 1);
  EXPECT_NEAR(ink.height, 4, 1);
  Close();
}

INSTANTIATE_TEST_SUITE_P(Kwin, KwinXwaylandTouchTest,
                         ::testing::Values(TouchCase{"1", 120, "x11"}), NameOf);
#endif

// The rest at scale 1, on the Wayland program.
class KwinFingerTest : public KwinTouchTest {};

// A tap on "play" replays the finger's drawing; a tap on "clear" wipes it.
TEST_P(KwinFingerTest, ATapPressesTheButtonUnderIt) {
  Start();
  ASSERT_NO_FATAL_FAILURE(Stroke(true, 100));
  const Image drawing = Canvas();
  Tap(kPlay);
  const ReplaySeen seen = WatchReplay([&] { return Canvas(); }, drawing);
  EXPECT_EQ(seen.Fault(), "");
  Tap(kClear);
  EXPECT_TRUE(WaitUntil([&] { return Canvas().All(kWhite); }))
      << "the tap on \"clear\" left the drawing";
  Close();
}

// Down on the button, which is seen held; slid off it onto the face
// between the buttons, where it is seen let go; lifted there: neither
// button is pressed, the drawing stays as it was and the program still
// answers.
TEST_P(KwinFingerTest, AFingerThatSlidesOffAButtonDoesNotPressIt) {
  Start();
  ASSERT_NO_FATAL_FAILURE(Stroke(true, 100));
  const Image drawing = Canvas();
  for (const Rect& button : {kClearButton, kPlayButton}) {
    SCOPED_TRACE(button.x == kClearButton.x ? "clear" : "play");
    const Image plain = Look(button);
    Down(0, button.x + 36.5, button.y + 20.5);
    ASSERT_TRUE(WaitUntil([&] { return Look(button).Differences(plain) > 0; }))
        << "the button does not show the finger's press";
    const Image held = Look(button);
    Move(0, 228.5, button.y + 20.5);
    ASSERT_TRUE(WaitUntil([&] { return Look(button).Differences(held) > 0; }))
        << "the button still looks held with the finger off it";
    Up(0);
    ASSERT_NO_FATAL_FAILURE(Sync());
    EXPECT_EQ(Canvas().Differences(drawing), 0);
  }
  Close();
}

// While one finger draws, a second one down elsewhere, moved and lifted
// draws nothing, nor does a second finger's tap on "clear" wipe anything;
// the first finger's stroke goes on, joined, after each.
TEST_P(KwinFingerTest, ASecondFingerDoesNothing) {
  Start();
  const double y = kCanvas.y + 100.5, x0 = kCanvas.x + 100.5;
  Down(0, x0, y);
  Move(0, x0 + 50, y);
  Down(1, x0, y + 100);
  Move(1, x0 + 100, y + 100);
  Move(1, x0 + 200, y + 150);
  Up(1);
  Move(0, x0 + 100, y);
  Down(1, kClear.x + 0.5, kClear.y + 0.5);
  Up(1);
  Move(0, x0 + 150, y);
  Up(0);
  const Point end{content_.x + static_cast<int>(x0) + 150,
                  content_.y + static_cast<int>(y)};
  ASSERT_TRUE(WaitUntil([&] { return kwin_.Capture().At(end) == kBlack; }))
      << "the first finger's stroke never showed whole";
  ASSERT_NO_FATAL_FAILURE(Sync());
  const Image canvas = Canvas();
  const Rect ink = canvas.BoundsOf(kBlack);
  EXPECT_NEAR(ink.x, 98.5, 1);
  EXPECT_NEAR(ink.right(), 252.5, 1);
  EXPECT_NEAR(ink.height, 4, 1) << "the second finger drew";
  EXPECT_TRUE(canvas.All(kBlack, {100, 100, 150, 1}))
      << "the stroke is broken where the second finger came";
  Close();
}

INSTANTIATE_TEST_SUITE_P(Kwin, KwinFingerTest,
                         ::testing::Values(TouchCase{"1", 120, "wayland"}), NameOf);

}  // namespace
}  // namespace veskaro::e2e
