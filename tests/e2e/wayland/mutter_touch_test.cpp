// A finger on GNOME's mutter, through its remote desktop: mutter hands
// touch only to clients that bind wl_touch, and the Wayland program draws
// with it what it draws with the mouse.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <memory>
#include <utility>
#include <vector>

#include "tests/e2e/wayland/mutter_headless_session.h"
#include "tests/e2e/wayland/wayland_fixture.h"

namespace veskaro::e2e {
namespace {

class MutterTouchTest : public ::testing::Test {
 protected:
  // The program's window shown whole: the white canvas with the face on
  // both sides of it, on mutter's dark desktop.
  void Start() {
    Environment e = mutter_.ClientEnvironment();
    e["VESKARO_BACKEND"] = "wayland";
    program_ = std::make_unique<ProgramProcess>(VESKARO_E2E_PROGRAM, kNoX, e);
    ASSERT_TRUE(WaitUntil([&] {
      const Image screen = mutter_.Capture();
      const Rect all = screen.Bounds();
      for (int i = 0; i < all.width * all.height; ++i) {
        const Point p{i % all.width, i / all.width};
        const Rect canvas{p.x, p.y, kCanvas.width, kCanvas.height};
        if (screen.At(p) != kWhite || screen.At({p.x - 1, p.y}) != kFace ||
            screen.At({canvas.right(), p.y}) != kFace || !screen.All(kWhite, canvas)) {
          continue;
        }
        canvas_ = canvas;
        return true;
      }
      return false;
    })) << program_->Errors();
  }

  Image Canvas() {
    const Image screen = mutter_.Capture();
    std::vector<Rgb> pixels;
    for (int y = canvas_.y; y < canvas_.bottom(); ++y) {
      for (int x = canvas_.x; x < canvas_.right(); ++x)
        pixels.push_back(screen.At({x, y}));
    }
    return Image({0, 0, canvas_.width, canvas_.height}, std::move(pixels));
  }

  // Twenty steps of 10 pixels along the canvas's y 100.5 from x 100.5 to
  // 300.5, by a finger or by the mouse; returns once it shows whole.
  void Stroke(bool finger) {
    MutterRemoteDesktop& input = mutter_.input();
    const double y = canvas_.y + 100.5;
    const auto x = [&](int i) { return canvas_.x + 100.5 + 10 * i; };
    if (finger) {
      input.TouchDown(0, x(0), y);
      for (int i = 1; i <= 20; ++i) input.TouchMove(0, x(i), y);
      input.TouchUp(0);
    } else {
      input.MoveTo(x(0), y);
      input.Press();
      for (int i = 1; i <= 20; ++i) input.MoveTo(x(i), y);
      input.Release();
    }
    const Point end{static_cast<int>(x(20)), static_cast<int>(y)};
    ASSERT_TRUE(WaitUntil([&] { return mutter_.Capture().At(end) == kBlack; }))
        << "the stroke never showed where it was drawn";
  }

  MutterHeadlessSession mutter_;
  std::unique_ptr<ProgramProcess> program_;
  Rect canvas_{};
};

// The ink lies under the finger's path, the pen's round ends two pixels
// past its points, and the mouse along the same path draws exactly the
// same pixels.
TEST_F(MutterTouchTest, AFingerStrokeDrawsWhatTheMouseDraws) {
  Start();
  ASSERT_NO_FATAL_FAILURE(Stroke(true));
  const Image byFinger = Canvas();
  const Rect ink = byFinger.BoundsOf(kBlack);
  EXPECT_NEAR(ink.x, 98.5, 1);
  EXPECT_NEAR(ink.right(), 302.5, 1);
  EXPECT_NEAR(ink.y + ink.height / 2.0, 100.5, 1);
  EXPECT_NEAR(ink.height, 4, 1);
  mutter_.input().MoveTo(canvas_.x - kCanvas.x + kClear.x + 0.5,
                         canvas_.y - kCanvas.y + kClear.y + 0.5);
  mutter_.input().Press();
  mutter_.input().Release();
  ASSERT_TRUE(WaitUntil([&] { return Canvas().All(kWhite); }));
  ASSERT_NO_FATAL_FAILURE(Stroke(false));
  EXPECT_EQ(Canvas().Differences(byFinger), 0);
  mutter_.input().Tap(KEY_ESC);
  EXPECT_EQ(program_->WaitForExit(), 0);
  EXPECT_EQ(program_->Errors(), "");
}

}  // namespace
}  // namespace veskaro::e2e
