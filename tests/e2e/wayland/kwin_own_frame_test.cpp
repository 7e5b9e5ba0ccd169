// The program's own title bar on kwin, told to draw it (as where the
// compositor offers no frame) by the test build: kwin draws none, and the
// bar has the output's own device pixels at a fractional scale, through a
// viewport, as the program paints it at exactly that scale; not the next
// whole scale's picture shrunk by kwin, which would blend its edge and its
// close box's cross.
#include <gtest/gtest.h>

#include <cstdint>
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

struct OwnFrameCase {
  const char* scale;  // as kwin takes it
  int n120;           // the same in 120ths
};

void PrintTo(const OwnFrameCase& c, std::ostream* out) { *out << c.scale; }
std::string NameOf(const ::testing::TestParamInfo<OwnFrameCase>& info) {
  return "Scale" + std::to_string(info.param.n120 * 100 / 120);
}

// The program's own bar's height.
constexpr int kBar = 24;
constexpr Rgb kActiveBar{0xDA, 0xDA, 0xDA};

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

class KwinOwnFrameTest : public ::testing::TestWithParam<OwnFrameCase> {
 protected:
  int D(int logical) const { return (2 * logical * n120_ + 120) / 240; }
  double S() const { return n120_ / 120.0; }

  // The test build told to draw its own frame; shown whole once the
  // canvas is white at its scaled size, at the first white pixel on kwin's
  // black desktop.
  void Start() {
    Environment e = kwin_.ClientEnvironment();
    e["VESKARO_BACKEND"] = "wayland";
    e["VESKARO_OWN_FRAME"] = "1";
    program_ = std::make_unique<ProgramProcess>(VESKARO_E2E_FAULTS_PROGRAM, kNoX, e);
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

  // The pointer to the content's logical point.
  void MoveInContentTo(double x, double y) {
    kwin_.input().MoveTo(content_.x / S() + x, content_.y / S() + y);
  }

  KwinSession kwin_{GetParam().scale};
  int n120_ = GetParam().n120;
  std::unique_ptr<ProgramProcess> program_;
  Point content_;
};

TEST_P(KwinOwnFrameTest, TheBarHasTheOutputsDevicePixels) {
  Start();
  // The pointer on the canvas, off the close box, which it would light.
  MoveInContentTo(kCanvas.x + 10, kCanvas.y + 10);
  const Rect bar{content_.x, content_.y - D(kBar), D(kClient.width), D(kBar)};
  ASSERT_TRUE(WaitUntil([&] {
    return kwin_.Capture().At({bar.x + 2, bar.bottom() - 2}) == kActiveBar;
  })) << "no active bar of the program's above the content at "
      << content_;
  const Image screen = kwin_.Capture();
  // No frame of kwin's around it: its black desktop straight above the
  // bar, and the window is the content and the bar.
  EXPECT_EQ(screen.At({bar.x + 2, bar.y - 1}), kBlack) << "taller than its height";
  const auto windows = kwin_.Windows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_NEAR(windows[0].width, kClient.width, 1);
  EXPECT_NEAR(windows[0].height, kClient.height + kBar, 1);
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
  MoveInContentTo(kClient.width - kBar / 2.0, -kBar / 2.0);
  kwin_.input().Press();
  kwin_.input().Release();
  EXPECT_EQ(program_->WaitForExit(), 0);
  EXPECT_EQ(program_->Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, KwinOwnFrameTest,
                         ::testing::Values(OwnFrameCase{"1", 120},
                                           OwnFrameCase{"1.25", 150},
                                           OwnFrameCase{"1.5", 180}),
                         NameOf);

}  // namespace
}  // namespace veskaro::e2e
