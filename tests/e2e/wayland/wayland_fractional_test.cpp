// The Wayland program on kwin at a fractional output scale: the buffer has
// the output's own device pixels (no stretching by the compositor), the pen
// is drawn unblended at the scaled width, the replay gives back the same
// pixels and Esc still closes.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include "tests/e2e/wayland/kwin_session.h"
#include "tests/e2e/wayland/wayland_fixture.h"

namespace veskaro::e2e {
namespace {

struct FractionalCase {
  const char* scale;  // as kwin takes it
  int n120;           // the same in 120ths, as the protocol sends it
};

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

class WaylandFractionalTest : public ::testing::TestWithParam<FractionalCase> {
 protected:
  int D(int logical) const { return Device(logical, GetParam().n120); }

  // The program's window, shown whole: the white canvas at the scaled size,
  // whose place on the screen gives the window's.
  void Start() {
    program_ = std::make_unique<ProgramProcess>(VESKARO_E2E_PROGRAM, kNoX,
                                                Forced(kwin_.ClientEnvironment()));
    ASSERT_TRUE(WaitUntil([&] {
      const Image screen = kwin_.Capture();
      canvas_ = WhiteBlock(screen);
      return canvas_.width == D(kCanvas.width) && canvas_.height == D(kCanvas.height) &&
             screen.All(kWhite, canvas_);
    })) << "the canvas is "
        << canvas_.width << " × " << canvas_.height << "\n"
        << program_->Errors();
    client_ = {canvas_.x - D(kCanvas.x), canvas_.y - D(kCanvas.y), D(kClient.width),
               D(kClient.height)};
  }

  // The screen's device pixel of the window's logical point.
  Point OnScreen(double x, double y) const {
    const double s = GetParam().n120 / 120.0;
    return {client_.x + static_cast<int>(x * s), client_.y + static_cast<int>(y * s)};
  }
  // The pointer to the window's logical point, with its fraction.
  void MoveTo(double x, double y) {
    const double s = GetParam().n120 / 120.0;
    kwin_.input().MoveTo(client_.x / s + x, client_.y / s + y);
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
  std::unique_ptr<ProgramProcess> program_;
  Rect canvas_{}, client_{};
};

TEST_P(WaylandFractionalTest, WindowHasTheOutputsDevicePixelsAndThePenIsCrisp) {
  Start();
  const Image screen = kwin_.Capture();
  // The window's whole client area at the scaled size, and no more.
  EXPECT_EQ(screen.At({client_.x, client_.y}), kFace);
  EXPECT_EQ(screen.At({client_.right() - 1, client_.bottom() - 1}), kFace);
  EXPECT_NE(screen.At({client_.right(), client_.bottom() - 1}), kFace) << "too wide";
  EXPECT_NE(screen.At({client_.right() - 1, client_.bottom()}), kFace) << "too tall";
  // A stroke at half-pixel positions, 100 pieces, along y = 100.5.
  const double y = kCanvas.y + 100.5;
  MoveTo(kCanvas.x + 100.5, y);
  kwin_.input().Press();
  for (int i = 1; i <= 100; ++i) MoveTo(kCanvas.x + 100.5 + 2 * i, y);
  kwin_.input().Release();
  // The last piece shows only after every one before it.
  const Point end = OnScreen(kCanvas.x + 300.5, y);
  ASSERT_TRUE(WaitUntil([&] { return kwin_.Capture().At(end) == kBlack; }))
      << "the stroke never showed";
  const Image drawn = Canvas();
  EXPECT_EQ(drawn.Count(kBlack) + drawn.Count(kWhite), canvas_.width * canvas_.height)
      << "the pen blends: the picture was stretched";
  // Across the middle of the stroke: one black band of the scaled pen.
  const Point middle = OnScreen(kCanvas.x + 200.5, y);
  const Image now = kwin_.Capture();
  int first = -1, last = -1, length = 0;
  for (int row = middle.y - 20; row < middle.y + 20; ++row) {
    if (now.At({middle.x, row}) != kBlack) continue;
    if (first < 0) first = row;
    last = row;
    ++length;
  }
  EXPECT_NEAR(length, D(4), 1) << "the pen is not four logical pixels wide";
  EXPECT_EQ(last - first + 1, length) << "the band is broken";
  // 100 pieces at one a tick take 1.5 s at least: the replay is seen part
  // way before it is seen whole.
  const Point play = {kPlay.x, kPlay.y};
  MoveTo(play.x + 0.5, play.y + 0.5);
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
                         [](const auto& info) {
                           return "Scale" + std::to_string(info.param.n120 * 100 / 120);
                         });

}  // namespace
}  // namespace veskaro::e2e
