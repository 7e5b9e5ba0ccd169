// A finger on GNOME's mutter, through its remote desktop: mutter hands
// touch only to clients that bind wl_touch, and the Wayland program draws
// with it what it draws with the mouse. On the bar the program draws there
// (mutter draws no frame), a finger held still asks for the window menu,
// as a right press does, and a finger dragged moves the window.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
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
  void Start(const Environment& extra = {}) {
    Environment e = mutter_.ClientEnvironment();
    e["VESKARO_BACKEND"] = "wayland";
    for (const auto& [name, value] : extra) e[name] = value;
    program_ = std::make_unique<ProgramProcess>(VESKARO_E2E_PROGRAM, kNoX, e);
    ASSERT_TRUE(WaitUntil([&] {
      const std::optional<Rect> found = FindCanvas();
      if (found) canvas_ = *found;
      return found.has_value();
    })) << program_->Errors();
  }

  // Where the screen shows the white canvas with the face on both sides.
  std::optional<Rect> FindCanvas() {
    const Image screen = mutter_.Capture();
    const Rect all = screen.Bounds();
    for (int i = 0; i < all.width * all.height; ++i) {
      const Point p{i % all.width, i / all.width};
      const Rect canvas{p.x, p.y, kCanvas.width, kCanvas.height};
      if (p.x == 0 || canvas.right() >= all.right() || canvas.bottom() > all.bottom())
        continue;
      if (screen.At(p) != kWhite || screen.At({p.x - 1, p.y}) != kFace ||
          screen.At({canvas.right(), p.y}) != kFace || !screen.All(kWhite, canvas)) {
        continue;
      }
      return canvas;
    }
    return std::nullopt;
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

  // The window's content's top left corner on the screen; its bar is above.
  Point Content() const { return {canvas_.x - kCanvas.x, canvas_.y - kCanvas.y}; }

  void Quit() {
    mutter_.input().Tap(KEY_ESC);
    EXPECT_EQ(program_->WaitForExit(), 0);
    // Nothing but the protocol log on the error output.
    std::istringstream lines(program_->Errors());
    for (std::string line; std::getline(lines, line);)
      EXPECT_EQ(line.substr(0, 1), "[") << line;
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

constexpr int kBar = 24;  // the drawn bar's height above the content

// The numbers of a line of the protocol log (WAYLAND_DEBUG) from `at`, the
// start of a request's or an event's name: its arguments that are numbers.
std::vector<double> NumbersAt(const std::string& log, std::size_t at) {
  const std::size_t open = log.find('(', at);
  std::istringstream args(log.substr(open + 1, log.find(')', open) - open - 1));
  std::vector<double> numbers;
  for (std::string arg; std::getline(args, arg, ',');) {
    if (arg.find('@') == std::string::npos && arg.find('"') == std::string::npos)
      numbers.push_back(std::stod(arg));
  }
  return numbers;
}

// The last wl_touch.down before `at` in the log: serial, time, id, x, y.
std::vector<double> TouchDownBefore(const std::string& log, std::size_t at) {
  const std::size_t down = log.rfind(".down(", at);
  if (down == std::string::npos || log.rfind("wl_touch@", down) < log.rfind('\n', down))
    return {};
  return NumbersAt(log, down);
}

// A finger held still on the caption asks mutter for its window menu with
// that touch's serial, where it came down in the window's surface (the bar
// stands above its top), and does not move the window. Bare mutter draws no
// menu: the protocol log tells.
TEST_F(MutterTouchTest, AFingerHeldOnTheBarAsksForTheWindowMenuThere) {
  Start({{"WAYLAND_DEBUG", "client"}});
  const Point content = Content();
  mutter_.input().TouchDown(0, content.x + 100.5, content.y - kBar + 10.5);
  std::size_t menu = std::string::npos;
  ASSERT_TRUE(WaitUntil([&] {
    menu = program_->Errors().find(".show_window_menu(");
    return menu != std::string::npos;
  })) << "no window menu asked for";
  mutter_.input().TouchUp(0);
  const std::string log = program_->Errors();
  const std::vector<double> asked = NumbersAt(log, menu);
  const std::vector<double> down = TouchDownBefore(log, menu);
  ASSERT_EQ(asked.size(), 3u);
  ASSERT_FALSE(down.empty()) << "no touch before the menu";
  EXPECT_EQ(asked[0], down[0]) << "not the touch's serial";
  EXPECT_EQ(asked[1], 100);
  EXPECT_EQ(asked[2], 10 - kBar);
  EXPECT_EQ(log.find(".move(wl_seat@"), std::string::npos)
      << "the held finger moved the window";
  EXPECT_EQ(log.find(".show_window_menu(", menu + 1), std::string::npos)
      << "asked more than once";
  Quit();
}

// A finger that goes beyond the slop asks mutter to move the window, with
// that touch's serial, and for no menu; a finger that lifts before the long
// press asks for nothing, as the later drag's request proves heard. (Where
// mutter then puts the window is its own: under its remote desktop's touch
// it jumps far from the finger.)
TEST_F(MutterTouchTest, AFingerDraggedOnTheBarMovesTheWindowAndATapDoesNothing) {
  Start({{"WAYLAND_DEBUG", "client"}});
  const Point content = Content();
  MutterRemoteDesktop& input = mutter_.input();
  const double x = content.x + 100.5, y = content.y - kBar + 10.5;
  input.TouchDown(0, x, y);
  input.TouchUp(0);
  input.TouchDown(0, x, y);
  input.TouchMove(0, x + 4, y + 4);
  input.TouchMove(0, x + 10, y + 5);
  std::size_t move = std::string::npos;
  ASSERT_TRUE(WaitUntil([&] {
    move = program_->Errors().find(".move(wl_seat@");
    return move != std::string::npos;
  })) << "no move asked for";
  input.TouchUp(0);
  const std::string log = program_->Errors();
  const std::vector<double> moved = NumbersAt(log, move);
  const std::vector<double> drag = TouchDownBefore(log, move);
  ASSERT_EQ(moved.size(), 1u);
  ASSERT_FALSE(drag.empty());
  EXPECT_EQ(moved[0], drag[0]) << "not the dragging touch's serial";
  EXPECT_EQ(log.find(".show_window_menu("), std::string::npos);
  // The tap was a tap: it lifted well within the long press's half second.
  const std::size_t tap = log.find("wl_touch@");
  ASSERT_NE(tap, std::string::npos);
  const std::vector<double> downs = NumbersAt(log, log.find(".down(", tap));
  const std::vector<double> ups = NumbersAt(log, log.find(".up(", tap));
  ASSERT_EQ(downs.size(), 5u);
  ASSERT_EQ(ups.size(), 3u);
  EXPECT_LT(ups[1] - downs[1], 400) << "the tap was held too long to tell";
  EXPECT_LT(log.find(".up(", tap), move);
  Quit();
}

}  // namespace
}  // namespace veskaro::e2e
