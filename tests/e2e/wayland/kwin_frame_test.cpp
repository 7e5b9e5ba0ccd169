// The program's window on kwin, which frames it with Breeze when asked:
// kwin's title bar with the program's title above the content and none of
// the program's own; the content takes the pen where it shows; kwin's close
// button ends the program as the user's Esc does, but only a click that
// ends on it. Told to draw its own bar (as where the compositor offers no
// frame) by the test build, the program's bar has the output's own device
// pixels at a fractional scale, through a viewport, as the program paints
// it at exactly that scale; not the next whole scale's picture shrunk by
// kwin, which would blend its edge and its close box's cross.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/wayland/kwin_session.h"
#include "tests/e2e/wayland/painted_bar.h"
#include "tests/e2e/wayland/wayland_fixture.h"

namespace veskaro::e2e {
namespace {

// Breeze's title bar in its default colours.
constexpr Rgb kBreezeBar{0xEF, 0xF0, 0xF1};
// The program's own bar: its height, its shades and its bottom edge.
constexpr int kOwnBar = 24;
constexpr Rgb kOwnActiveBar{0xDA, 0xDA, 0xDA}, kOwnInactiveBar{0xEB, 0xEB, 0xEB},
    kOwnEdge{0xB0, 0xB0, 0xB0};

struct FrameCase {
  const char* scale;  // as kwin takes it
  int n120;           // the same in 120ths
};

void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.scale; }
std::string NameOf(const ::testing::TestParamInfo<FrameCase>& info) {
  return "Scale" + std::to_string(info.param.n120 * 100 / 120);
}

// Text and glyphs; not the frame's grey outline.
bool Dark(Rgb p) { return p.r < 0x60 && p.g < 0x60 && p.b < 0x60; }

// The box of the dark pixels within `area`; empty if none.
Rect DarkBox(const Image& screen, const Rect& area) {
  int left = area.right(), top = area.bottom(), right = area.x, bottom = area.y;
  for (int y = area.y; y < area.bottom(); ++y) {
    for (int x = area.x; x < area.right(); ++x) {
      if (!Dark(screen.At({x, y}))) continue;
      left = std::min(left, x), top = std::min(top, y);
      right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
    }
  }
  return right > left ? Rect{left, top, right - left, bottom - top} : Rect{};
}

Image Cut(const Image& screen, const Rect& r) {
  std::vector<Rgb> pixels;
  for (int y = r.y; y < r.bottom(); ++y) {
    for (int x = r.x; x < r.right(); ++x) pixels.push_back(screen.At({x, y}));
  }
  return Image({0, 0, r.width, r.height}, std::move(pixels));
}

// The active bar as the program paints it at that size, but for its title.
Image PaintedBar(int width, int height) {
  std::vector<Rgb> pixels;
  for (const std::uint32_t p : PaintedTitleBar(width, height)) {
    pixels.push_back({static_cast<std::uint8_t>(p >> 16),
                      static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)});
  }
  return Image({0, 0, width, height}, std::move(pixels));
}

bool Darker(Rgb a, Rgb than) {
  return a != than && a.r <= than.r && a.g <= than.g && a.b <= than.b;
}

class KwinFrameTest : public ::testing::TestWithParam<FrameCase> {
 protected:
  int D(int logical) const { return (2 * logical * n120_ + 120) / 240; }
  double S() const { return n120_ / 120.0; }

  // The program's window shown whole: the canvas white at its scaled size,
  // at the first white pixel on kwin's black desktop. With the test build's
  // switch to the program's own frame, which the ordinary program never
  // reads.
  void Start(const std::filesystem::path& program = VESKARO_E2E_PROGRAM) {
    Environment e = kwin_.ClientEnvironment();
    e["VESKARO_BACKEND"] = "wayland";
    e["VESKARO_OWN_FRAME"] = "1";
    program_ = std::make_unique<ProgramProcess>(program, kNoX, e);
    ASSERT_TRUE(WaitUntil([&] {
      const Image screen = kwin_.Capture();
      const Rect all = screen.Bounds();
      for (int i = 0; i < all.width * all.height; ++i) {
        const Point p{i % all.width, i / all.width};
        if (screen.At(p) != kWhite) continue;
        const Rect canvas{p.x, p.y, D(kCanvas.width), D(kCanvas.height)};
        content_ = {p.x - D(kCanvas.x), p.y - D(kCanvas.y)};
        return screen.All(kWhite, canvas) && screen.At({canvas.right(), p.y}) == kFace;
      }
      return false;
    })) << program_->Errors();
  }

  // Breeze's bar: the run of its colour straight above the content, left
  // of the title and clear of the rounded corner, as wide as the content;
  // empty if there is none.
  Rect Bar(const Image& screen) const {
    int top = content_.y;
    while (top > 0 && screen.At({content_.x + D(40), top - 1}) == kBreezeBar) --top;
    return {content_.x, top, D(kClient.width), content_.y - top};
  }

  // The × on the bar's right end: Breeze's close button.
  Rect CloseCross(const Image& screen) const {
    const Rect bar = Bar(screen);
    return DarkBox(screen, {bar.right() - bar.height, bar.y, bar.height, bar.height});
  }

  // The pointer to the screen's device pixel, through logical pixels.
  void MoveTo(Point device) { kwin_.input().MoveTo(device.x / S(), device.y / S()); }
  // The pointer to the content's logical point.
  void MoveInContentTo(double x, double y) {
    kwin_.input().MoveTo(content_.x / S() + x, content_.y / S() + y);
  }

  void ExpectClosedWithZero() {
    EXPECT_EQ(program_->WaitForExit(), 0);
    EXPECT_EQ(program_->Errors(), "");
  }

  KwinSession kwin_{GetParam().scale};
  int n120_ = GetParam().n120;
  std::unique_ptr<ProgramProcess> program_;
  Point content_;
};

TEST_P(KwinFrameTest, KwinDrawsTheFrameAndTheProgramNone) {
  Start();
  const Image screen = kwin_.Capture();
  // Nothing of the program's own bar, neither where it would stand above
  // the content nor in the content: its face down to the canvas.
  const Rect own{content_.x, content_.y - D(kOwnBar), D(kClient.width),
                 D(kOwnBar) + D(kCanvas.y)};
  for (const Rgb shade : {kOwnActiveBar, kOwnInactiveBar, kOwnEdge}) {
    EXPECT_EQ(screen.Count(shade, own), 0) << shade;
  }
  for (int y = 0; y < D(kCanvas.y); ++y) {
    EXPECT_EQ(screen.At(content_ + Point{D(100), y}), kFace) << y;
  }
  const Rect bar = Bar(screen);
  ASSERT_GE(bar.height, D(kOwnBar))
      << "no title bar of kwin's above the content at " << content_;
  EXPECT_EQ(screen.At({bar.right() - 1, bar.y + bar.height / 2}), kBreezeBar)
      << "narrower";
  EXPECT_NE(screen.At({bar.x - 1, bar.y + bar.height / 2}), kBreezeBar) << "wider";
  // A title, centred over the bar, clear of the buttons and the rounded
  // corners.
  const Rect text = DarkBox(
      screen, {bar.x + bar.height, bar.y, bar.width - 4 * bar.height, bar.height});
  EXPECT_GT(text.width, D(60)) << "no title";
  EXPECT_NEAR(text.x + text.width / 2, bar.x + bar.width / 2, D(4));
  EXPECT_GT(CloseCross(screen).width, 0) << "no close button";
  // kwin's own account: the frame is the content and the bar, and it
  // carries the program's title.
  const auto windows = kwin_.Windows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].caption, "Veskaro 动画录制");
  EXPECT_NEAR(windows[0].width, kClient.width, 1);
  EXPECT_NEAR(windows[0].height, kClient.height + bar.height / S(), 1);
  EXPECT_NEAR(windows[0].x * S(), content_.x, 1);
  EXPECT_NEAR(windows[0].y * S(), bar.y, 1);
  // A stroke along the canvas's y 100.5 from x 100.5 to 300.5 lands there:
  // the pen's round ends reach two logical pixels past its points. kwin
  // puts the frame's edges on whole device pixels, which may move the
  // content off its logical place by one: a logical pixel's leeway.
  const Rect canvas{content_.x + D(kCanvas.x), content_.y + D(kCanvas.y),
                    D(kCanvas.width), D(kCanvas.height)};
  const double y = kCanvas.y + 100.5;
  MoveInContentTo(kCanvas.x + 100.5, y);
  kwin_.input().Press();
  for (int i = 1; i <= 20; ++i) MoveInContentTo(kCanvas.x + 100.5 + 10 * i, y);
  kwin_.input().Release();
  const Point end{canvas.x + static_cast<int>(300.5 * S()),
                  canvas.y + static_cast<int>(100.5 * S())};
  ASSERT_TRUE(WaitUntil([&] { return kwin_.Capture().At(end) == kBlack; }))
      << "the stroke never showed where it was drawn";
  const Rect ink = Cut(kwin_.Capture(), canvas).BoundsOf(kBlack);
  EXPECT_NEAR(ink.x, 98.5 * S(), S());
  EXPECT_NEAR(ink.right(), 302.5 * S(), S());
  EXPECT_NEAR(ink.y + ink.height / 2.0, 100.5 * S(), S());
  EXPECT_NEAR(ink.height, D(4), 1);
  kwin_.input().Tap(KEY_ESC);
  ExpectClosedWithZero();
}

// Pressed on the button and let go beside it, nothing closes: the button
// is seen pressed, then let go, and the program answers a later key
// still running. Clicked, the program ends as Esc would end it.
TEST_P(KwinFrameTest, TheCloseButtonClosesOnlyWhenTheClickEndsOnIt) {
  Start();
  const Image first = kwin_.Capture();
  const Rect bar = Bar(first);
  const Rect cross = CloseCross(first);
  ASSERT_GT(cross.width, 0) << "no close button on the bar at " << bar;
  const Point centre{cross.x + cross.width / 2, cross.y + cross.height / 2};
  const Rect button{bar.right() - bar.height, bar.y, bar.height, bar.height};
  const auto look = [&] { return Cut(kwin_.Capture(), button); };
  const Image plain = look();
  MoveTo(centre);
  ASSERT_TRUE(WaitUntil([&] { return look().Differences(plain) > 0; }))
      << "the button does not light under the pointer";
  const Image hovered = look();
  kwin_.input().Press();
  ASSERT_TRUE(WaitUntil([&] {
    const Image now = look();
    return now.Differences(hovered) > 0 && now.Differences(plain) > 0;
  })) << "the button does not show the press";
  // Let go beside it, the button is plain again.
  MoveTo({bar.x + bar.width / 4, bar.y + bar.height / 2});
  kwin_.input().Release();
  ASSERT_TRUE(WaitUntil([&] { return look().Differences(plain) == 0; }))
      << "the button is still held after the release";
  // A close sent on the release would come to the program before the key,
  // which moves the focus mark to "play".
  const Rect playMark{content_.x + D(kPlay.x - 30), content_.y + D(kPlay.y - 18), D(50),
                      D(3)};
  ASSERT_EQ(DarkBox(first, playMark).width, 0);
  kwin_.input().Tap(KEY_TAB);
  ASSERT_TRUE(WaitUntil([&] { return DarkBox(kwin_.Capture(), playMark).width > 0; }))
      << "the program did not answer the key; "
      << (program_->Running() ? "running" : "ended");
  EXPECT_TRUE(program_->Running());
  MoveTo(centre);
  ASSERT_TRUE(WaitUntil([&] { return look().Differences(hovered) == 0; }));
  kwin_.input().Press();
  kwin_.input().Release();
  ExpectClosedWithZero();
}

INSTANTIATE_TEST_SUITE_P(Scales, KwinFrameTest,
                         ::testing::Values(FrameCase{"1", 120}, FrameCase{"1.5", 180}),
                         NameOf);

// The test build, told to draw its own frame.
class KwinOwnFrameTest : public KwinFrameTest {};

TEST_P(KwinOwnFrameTest, TheBarHasTheOutputsDevicePixels) {
  Start(VESKARO_E2E_FAULTS_PROGRAM);
  // The pointer on the canvas, off the close box, which it would light.
  MoveInContentTo(kCanvas.x + 10, kCanvas.y + 10);
  const Rect bar{content_.x, content_.y - D(kOwnBar), D(kClient.width), D(kOwnBar)};
  ASSERT_TRUE(WaitUntil([&] {
    return kwin_.Capture().At({bar.x + 2, bar.bottom() - 2}) == kOwnActiveBar;
  })) << "no active bar of the program's above the content at "
      << content_;
  const Image screen = kwin_.Capture();
  // No frame of kwin's around it: its black desktop straight above the
  // bar, and the window is the content and the bar.
  EXPECT_EQ(screen.At({bar.x + 2, bar.y - 1}), kBlack) << "taller than its height";
  const auto windows = kwin_.Windows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_NEAR(windows[0].width, kClient.width, 1);
  EXPECT_NEAR(windows[0].height, kClient.height + kOwnBar, 1);
  EXPECT_NEAR(windows[0].y * S(), bar.y, 1);
  // Every pixel as painted at this scale, but for the title's: darker
  // than the bar, left of the close box and above the edge.
  const Image painted = PaintedBar(bar.width, bar.height);
  int title = 0, wrong = 0;
  std::ostringstream first;
  for (int y = 0; y < bar.height; ++y) {
    for (int x = 0; x < bar.width; ++x) {
      const Rgb shown = screen.At({bar.x + x, bar.y + y}), want = painted.At({x, y});
      if (shown == want) continue;
      if (x < bar.width - bar.height && y < bar.height - 1 && Darker(shown, want)) {
        ++title;
      } else if (wrong++ == 0) {
        first << shown << " at " << Point{x, y} << " of the bar, not " << want;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels unlike the painted bar, the first " << first.str();
  EXPECT_GT(title, 0) << "no title";
  // Closed as the user closes it: on its own close box.
  MoveInContentTo(kClient.width - kOwnBar / 2.0, -kOwnBar / 2.0);
  kwin_.input().Press();
  kwin_.input().Release();
  ExpectClosedWithZero();
}

INSTANTIATE_TEST_SUITE_P(Scales, KwinOwnFrameTest,
                         ::testing::Values(FrameCase{"1", 120}, FrameCase{"1.25", 150},
                                           FrameCase{"1.5", 180}),
                         NameOf);

}  // namespace
}  // namespace veskaro::e2e
