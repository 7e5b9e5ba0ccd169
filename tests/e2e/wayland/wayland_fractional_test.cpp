// The Wayland program on kwin at a fractional output scale: the buffer has
// the output's own device pixels (no stretching by the compositor), the pen
// is drawn unblended at the scaled width, the replay gives back the same
// pixels and Esc still closes.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "tests/e2e/wayland/kwin_session.h"
#include "tests/e2e/wayland/wayland_fixture.h"

namespace veskaro::e2e {
namespace {

struct FractionalCase {
  const char* scale;  // as kwin takes it
  int n120;           // the same in 120ths, as the protocol sends it
};

void PrintTo(const FractionalCase& c, std::ostream* out) { *out << c.scale; }
std::string NameOf(const ::testing::TestParamInfo<FractionalCase>& info) {
  return "Scale" + std::to_string(info.param.n120 * 100 / 120);
}

// round(logical × n / 120), halves up, worked out here on its own.
int Device(int logical, int n120) { return (2 * logical * n120 + 120) / 240; }

// The white rectangle whose top-left corner is the screen's first white
// pixel: on kwin's black desktop, the canvas (the buttons' white edges
// come below it).
Rect WhiteBlock(const Image& screen) {
  const Rect all = screen.Bounds();
  for (int y = 0; y < all.height; ++y) {
    for (int x = 0; x < all.width; ++x) {
      if (screen.At({x, y}) != kWhite) continue;
      Rect block{x, y, 0, 0};
      while (block.right() < all.width && screen.At({block.right(), y}) == kWhite) {
        ++block.width;
      }
      while (block.bottom() < all.height && screen.At({x, block.bottom()}) == kWhite) {
        ++block.height;
      }
      return block;
    }
  }
  return {};
}

// The box of the hand's opaque pixels around its hot spot, at `scale`
// times its size.
Rect HandBox(const art::HandImage& hand, double scale) {
  const int stride = (hand.size + 7) / 8;
  int left = hand.size, top = hand.size, right = 0, bottom = 0;
  for (int y = 0; y < hand.size; ++y) {
    for (int x = 0; x < hand.size; ++x) {
      if (((hand.maskBits[y * stride + x / 8] >> (x % 8)) & 1) == 0) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  auto at = [&](int n, int hot) {
    return static_cast<int>(std::lround((n - hot) * scale));
  };
  return {at(left, hand.hotX), at(top, hand.hotY),
          at(right, hand.hotX) - at(left, hand.hotX),
          at(bottom, hand.hotY) - at(top, hand.hotY)};
}

// The box of the pixels darker than mid-grey within `area`.
Rect DarkBox(const Image& screen, const Rect& area) {
  int left = area.right(), top = area.bottom(), right = area.x, bottom = area.y;
  for (int y = area.y; y < area.bottom(); ++y) {
    for (int x = area.x; x < area.right(); ++x) {
      if (screen.At({x, y}).r >= 128) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  return right > left ? Rect{left, top, right - left, bottom - top} : Rect{};
}

// One black run down a column, or its lack.
struct Band {
  int first = -1, last = -1, length = 0;
};

class WaylandFractionalTest : public ::testing::TestWithParam<FractionalCase> {
 protected:
  int D(int logical) const { return Device(logical, n120_); }
  double S() const { return n120_ / 120.0; }

  void Start() {
    program_ = std::make_unique<ProgramProcess>(VESKARO_E2E_PROGRAM, kNoX,
                                                Forced(kwin_.ClientEnvironment()));
    FindWindow();
  }

  // The program's window, shown whole at the scale: the white canvas at
  // the scaled size, whose place on the screen gives the window's.
  void FindWindow() {
    ASSERT_TRUE(WaitUntil([&] {
      const Image screen = kwin_.Capture();
      canvas_ = WhiteBlock(screen);
      return canvas_.width == D(kCanvas.width) && canvas_.height == D(kCanvas.height);
    })) << "the canvas is "
        << canvas_.width << " × " << canvas_.height << "\n"
        << program_->Errors();
    client_ = {canvas_.x - D(kCanvas.x), canvas_.y - D(kCanvas.y), D(kClient.width),
               D(kClient.height)};
  }

  // The screen's device pixel holding the window's logical point.
  Point OnScreen(double x, double y) const {
    return {client_.x + static_cast<int>(x * S()), client_.y + static_cast<int>(y * S())};
  }
  // The pointer to the window's logical point, with its fraction.
  void MoveTo(double x, double y) {
    kwin_.input().MoveTo(client_.x / S() + x, client_.y / S() + y);
  }

  // A stroke of 100 pieces at half-pixel positions along the canvas's
  // y + ½, from x 100.5 to 300.5; returns once it shows whole.
  void Stroke(int y) {
    const double at = kCanvas.y + y + 0.5;
    MoveTo(kCanvas.x + 100.5, at);
    kwin_.input().Press();
    for (int i = 1; i <= 100; ++i) MoveTo(kCanvas.x + 100.5 + 2 * i, at);
    kwin_.input().Release();
    // The last piece shows only after every one before it.
    const Point end = OnScreen(kCanvas.x + 300.5, at);
    ASSERT_TRUE(WaitUntil([&] { return kwin_.Capture().At(end) == kBlack; }))
        << "the stroke never showed";
  }

  // Down the screen's column through the middle of the stroke at y.
  Band BandAcross(int y) const {
    const Point middle = OnScreen(kCanvas.x + 200.5, kCanvas.y + y + 0.5);
    const Image screen = kwin_.Capture();
    Band band;
    for (int row = middle.y - 20; row < middle.y + 20; ++row) {
      if (screen.At({middle.x, row}) != kBlack) continue;
      if (band.first < 0) band.first = row;
      band.last = row;
      ++band.length;
    }
    return band;
  }

  Image Canvas() const {
    const Image screen = kwin_.Capture();
    std::vector<Rgb> pixels;
    for (int y = canvas_.y; y < canvas_.bottom(); ++y) {
      for (int x = canvas_.x; x < canvas_.right(); ++x)
        pixels.push_back(screen.At({x, y}));
    }
    return Image({0, 0, canvas_.width, canvas_.height}, std::move(pixels));
  }

  // Only the pen's black and the canvas's white: nothing stretched with
  // blending by the compositor.
  bool Unblended(const Image& canvas) const {
    return canvas.Count(kBlack) + canvas.Count(kWhite) == canvas_.width * canvas_.height;
  }

  // As the user ends it: Esc.
  void Close() {
    kwin_.input().Tap(KEY_ESC);
    EXPECT_EQ(program_->WaitForExit(), 0);
    EXPECT_EQ(program_->Errors(), "");
  }

  static Environment Forced(Environment e) {
    e["VESKARO_BACKEND"] = "wayland";
    return e;
  }

  KwinSession kwin_{GetParam().scale};
  int n120_ = GetParam().n120;
  std::unique_ptr<ProgramProcess> program_;
  Rect canvas_{}, client_{};
};

TEST_P(WaylandFractionalTest, WindowHasTheOutputsDevicePixelsAndThePenIsCrisp) {
  Start();
  const Image screen = kwin_.Capture();
  EXPECT_TRUE(screen.All(kWhite, canvas_));
  // The window's whole client area at the scaled size, and no more.
  EXPECT_EQ(screen.At({client_.x, client_.y}), kFace);
  EXPECT_EQ(screen.At({client_.right() - 1, client_.bottom() - 1}), kFace);
  EXPECT_NE(screen.At({client_.right(), client_.bottom() - 1}), kFace) << "too wide";
  EXPECT_NE(screen.At({client_.right() - 1, client_.bottom()}), kFace) << "too tall";
  Stroke(100);
  const Image drawn = Canvas();
  EXPECT_TRUE(Unblended(drawn)) << "the picture was stretched";
  const Band band = BandAcross(100);
  EXPECT_NEAR(band.length, D(4), 1) << "the pen is not four logical pixels wide";
  EXPECT_EQ(band.last - band.first + 1, band.length) << "the band is broken";
  // The hand over the canvas, 32 logical pixels square as at every scale
  // (kwin shrinks the next integer scale's picture to it).
  const Point hot = OnScreen(kCanvas.x + 300.5, kCanvas.y + 200.5);
  MoveTo(kCanvas.x + 300.5, kCanvas.y + 200.5);
  const Rect wanted = HandBox(art::kHands[0], S()).Moved(hot);
  Rect shown;
  EXPECT_TRUE(WaitUntil([&] {
    shown = DarkBox(kwin_.CaptureWithPointer(), Rect{hot.x - 40, hot.y - 40, 120, 120});
    return std::abs(shown.x - wanted.x) <= 2 && std::abs(shown.y - wanted.y) <= 2 &&
           std::abs(shown.right() - wanted.right()) <= 2 &&
           std::abs(shown.bottom() - wanted.bottom()) <= 2;
  })) << "the hand shows at "
      << shown << ", not " << wanted;
  // 100 pieces at one a tick take 1.5 s at least: the replay is seen part
  // way before it is seen whole.
  MoveTo(kPlay.x + 0.5, kPlay.y + 0.5);
  kwin_.input().Press();
  kwin_.input().Release();
  ASSERT_TRUE(WaitUntil([&] { return Canvas().Differences(drawn) > 0; }));
  ASSERT_TRUE(WaitUntil([&] { return Canvas().Differences(drawn) == 0; }))
      << "the replay does not end in the drawn picture";
  Close();
}

INSTANTIATE_TEST_SUITE_P(Scales, WaylandFractionalTest,
                         ::testing::Values(FractionalCase{"1.25", 150},
                                           FractionalCase{"1.5", 180}),
                         NameOf);

// Drawn at 1.25, then the output goes to 1.5 as the desktop's settings
// would: the window is laid out again at the new device size with the old
// stroke stretched, unblended, and a new stroke is drawn at the new scale.
using WaylandFractionalChangeTest = WaylandFractionalTest;

TEST_P(WaylandFractionalChangeTest, ScaleChangeKeepsTheDrawingAndDrawsCrispAfter) {
  Start();
  Stroke(50);
  ASSERT_TRUE(kwin_.SetScale(1.5));
  n120_ = 180;
  FindWindow();
  EXPECT_TRUE(Unblended(Canvas())) << "the picture was stretched by kwin";
  const Band old = BandAcross(50);
  EXPECT_NEAR(old.length, D(4), 1) << "the old stroke is not stretched with the window";
  Stroke(150);
  const Band band = BandAcross(150);
  EXPECT_NEAR(band.length, D(4), 1);
  EXPECT_TRUE(Unblended(Canvas())) << "the new stroke was stretched by kwin";
  Close();
}

INSTANTIATE_TEST_SUITE_P(From, WaylandFractionalChangeTest,
                         ::testing::Values(FractionalCase{"1.25", 150}), NameOf);

}  // namespace
}  // namespace veskaro::e2e
