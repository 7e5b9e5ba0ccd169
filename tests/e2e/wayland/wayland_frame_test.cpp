// The window's own frame on a compositor that draws none (GNOME's mutter):
// the title bar above the content, its close box, moving the window by
// it, and the content's input and pixels where they were; the fatal box's
// bar, with the box's caption.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/wayland/mutter_session.h"
#include "tests/e2e/wayland/portal_session.h"
#include "tests/support/layout.h"
#include "tests/support/program_process.h"
#include "tests/support/wait.h"

namespace veskaro::e2e {
namespace {

// The content, as the window lays it out; the bar stands above it.
constexpr int kContentWidth = layout::kUnframedWidth,
              kContentHeight = layout::kUnframedHeight;
constexpr Rect kCanvas{24, 24, 448, 336};
constexpr Point kPlay{256 + 36, 368 + 20}, kPlayFocusMark{256 + 3, 368 + 3};
constexpr int kBar = 24;
constexpr Rgb kFace{0xF0, 0xF0, 0xF0};
constexpr Rgb kActiveBar{0xDA, 0xDA, 0xDA}, kInactiveBar{0xEB, 0xEB, 0xEB};
constexpr Rgb kEdge{0xB0, 0xB0, 0xB0};
constexpr Rgb kHoverBox{0xC4, 0xC4, 0xC4}, kPressedBox{0xA6, 0xA6, 0xA6};
constexpr const char* kNoX = ":987";
// The fatal box's OK button: its outer shadow, its width, and its bottom
// edge's height above the box's.
constexpr Rgb kDarkShadow{0x69, 0x69, 0x69};
constexpr int kOkWidth = 80, kOkAboveBottom = 14;

bool Dark(Rgb p) { return p.r < 0x80 && p.g < 0x80 && p.b < 0x80; }

bool IsBar(Rgb p) { return p == kActiveBar || p == kInactiveBar; }

// A bar drawn at scale 2: its shade from the top, nothing of it above, and
// its edge at the bottom. The thinnest line is one device pixel where the
// bar is drawn at the output's scale, two where it is stretched.
void ExpectBarAtScaleTwo(const Image& screen, const Rect& bar) {
  EXPECT_TRUE(IsBar(screen.At({bar.x + 4, bar.y + 1})));
  EXPECT_FALSE(IsBar(screen.At({bar.x + 4, bar.y - 1}))) << "taller than its height";
  EXPECT_EQ(screen.At({bar.x + 4, bar.bottom() - 1}), kEdge);
  EXPECT_TRUE(IsBar(screen.At({bar.x + 4, bar.bottom() - 2})))
      << "drawn at scale 1 and stretched";
}

// The text on a bar, left of its close box and above its edge: how many
// dark pixels, and the leftmost and rightmost columns they reach.
struct Text {
  int dark, left, right;
};
Text TextIn(const Image& screen, const Rect& bar) {
  Text text{0, bar.right(), bar.x};
  for (int y = bar.y; y < bar.bottom() - 1; ++y) {
    for (int x = bar.x; x < bar.right() - kBar; ++x) {
      if (!Dark(screen.At({x, y}))) continue;
      ++text.dark;
      text.left = std::min(text.left, x), text.right = std::max(text.right, x);
    }
  }
  return text;
}

Rect Scaled(const Rect& r, double scale) {
  const auto at = [scale](int n) { return static_cast<int>(std::lround(n * scale)); };
  return {at(r.x), at(r.y), at(r.width), at(r.height)};
}

// The content's top-left corner in device pixels: the canvas is the first
// row of the screen white all across its width (the pointer's white is
// narrow).
std::optional<Point> FindContent(const Image& screen, double scale = 1) {
  const Rect canvas = Scaled(kCanvas, scale);
  for (int y = 0; y < screen.height(); ++y) {
    int run = 0;
    for (int x = 0; x < screen.width(); ++x) {
      run = screen.At({x, y}) == kWhite ? run + 1 : 0;
      if (run != canvas.width) continue;
      const Point content{x + 1 - canvas.width - canvas.x, y - canvas.y};
      if (!screen.All(kWhite, canvas.Moved(content))) return std::nullopt;
      if (screen.At(content + Point{canvas.right(), canvas.y}) != kFace) {
        return std::nullopt;  // still growing as it maps
      }
      return content;
    }
  }
  return std::nullopt;
}

Image CanvasOf(const Image& screen, Point content) {
  const Rect r = kCanvas.Moved(content);
  std::vector<Rgb> pixels;
  for (int y = r.y; y < r.bottom(); ++y) {
    for (int x = r.x; x < r.right(); ++x) pixels.push_back(screen.At({x, y}));
  }
  return Image({0, 0, r.width, r.height}, std::move(pixels));
}

class MutterFrameTest : public ::testing::Test {
 protected:
  explicit MutterFrameTest(int scale = 1) : mutter_(scale) {}

  // The program's window, mapped and shown whole at the output's scale
  // times `factor`; `extra` adds to its environment.
  void Start(const Environment& extra = {}, double factor = 1) {
    Environment e = mutter_.ClientEnvironment();
    e["VESKARO_BACKEND"] = "wayland";
    for (const auto& [name, value] : extra) e[name] = value;
    program_ = std::make_unique<ProgramProcess>(VESKARO_E2E_PROGRAM, kNoX, e);
    ASSERT_TRUE(WaitUntil([&] {
      const auto found = FindContent(mutter_.Capture(), mutter_.scale() * factor);
      if (found) content_ = *found;
      return found.has_value();
    })) << program_->Errors();
  }
  void ExpectClosedWithZero() {
    EXPECT_EQ(program_->WaitForExit(), 0);
    EXPECT_EQ(program_->Errors(), "");
  }
  // The fatal box alone (there is no main window to load), shown whole at
  // the output's scale, as the shadow of OK's bottom edge, full width where
  // the layout puts it, tells while the compositor zooms it in: its face's
  // bounds.
  Rect StartFatalBox() {
    Environment e = mutter_.ClientEnvironment();
    e["VESKARO_BACKEND"] = "wayland";
    e["VESKARO_FAIL_WINDOW"] = "1";
    program_ = std::make_unique<ProgramProcess>(VESKARO_E2E_FAULTS_PROGRAM, kNoX, e);
    Rect box{};
    EXPECT_TRUE(WaitUntil([&] {
      const Image screen = mutter_.Capture();
      const int scale = mutter_.scale();
      box = screen.BoundsOf(kFace);
      const Rect okBottom{box.x, box.bottom() - kOkAboveBottom * scale - 1, box.width, 1};
      return screen.Count(kDarkShadow, okBottom) == kOkWidth * scale;
    })) << program_->Errors();
    return box;
  }
  Rect BarOnScreen() const {
    return {content_.x, content_.y - kBar, kContentWidth, kBar};
  }
  Point CloseBoxCentre() const {
    return {content_.x + kContentWidth - kBar / 2, content_.y - kBar / 2};
  }
  // A pixel of the close box that the pointer at its centre leaves bare.
  Rgb CloseBoxCorner() const {
    return mutter_.CaptureWithPointer().At(
        {content_.x + kContentWidth - kBar + 2, content_.y - kBar + 2});
  }
  Input& input() { return mutter_.input(); }

  MutterSession mutter_;
  std::unique_ptr<ProgramProcess> program_;
  Point content_;
};

TEST_F(MutterFrameTest, TheBarShowsTheTitleAboveTheContentAndNotOverIt) {
  Start();
  const Image screen = mutter_.Capture();
  const Rect bar = BarOnScreen();
  const Rgb shade = screen.At({bar.x + 4, bar.y + 4});
  EXPECT_TRUE(IsBar(shade)) << shade;
  EXPECT_EQ(screen.At({bar.x + 4, bar.bottom() - 1}), kEdge);
  EXPECT_FALSE(IsBar(screen.At({bar.x + 4, bar.y - 1}))) << "taller than its height";
  EXPECT_FALSE(IsBar(screen.At({bar.x - 1, bar.y + 4}))) << "wider than the window";
  // The title: dark text, centred over the bar, clear of the close box.
  const auto [dark, left, right] = TextIn(screen, bar);
  EXPECT_GT(dark, 50) << "no title";
  EXPECT_NEAR((left + right) / 2, bar.x + kContentWidth / 2, 3);
  EXPECT_GT(right - left, 60) << "too short for its title";
  EXPECT_EQ(screen.Count(kWhite, bar), 0);
  int cross = 0;
  for (int y = bar.y; y < bar.bottom(); ++y) {
    for (int x = bar.right() - kBar; x < bar.right(); ++x)
      cross += Dark(screen.At({x, y}));
  }
  EXPECT_GT(cross, 10) << "no × in the close box";
  // The content as it was: its face right under the bar, down to the canvas.
  for (int y = 0; y < kCanvas.y; ++y) {
    EXPECT_EQ(screen.At(content_ + Point{100, y}), kFace) << y;
  }
  EXPECT_EQ(screen.At(content_ + Point{kContentWidth - 1, kContentHeight - 1}), kFace);
  EXPECT_NE(screen.At(content_ + Point{0, kContentHeight}), kFace) << "taller";
  EXPECT_NE(screen.At(content_ + Point{kContentWidth, 0}), kFace) << "wider";
  input().Tap(XK_Escape);
  ExpectClosedWithZero();
}

// With the keyboard (a Tab moves the focus mark to "play"), the bar wears
// the active shade.
TEST_F(MutterFrameTest, TheBarIsDarkerWhileTheWindowHasTheKeyboard) {
  Start();
  input().Tap(XK_Tab);
  ASSERT_TRUE(WaitUntil(
      [&] { return mutter_.Capture().At(content_ + kPlayFocusMark) == kBlack; }));
  EXPECT_EQ(mutter_.Capture().At({BarOnScreen().x + 4, BarOnScreen().y + 4}), kActiveBar);
  input().Tap(XK_Escape);
  ExpectClosedWithZero();
}

TEST_F(MutterFrameTest, TheCloseBoxLightsUnderThePointerAndClosesWithZero) {
  Start();
  const Rgb flat = CloseBoxCorner();
  EXPECT_TRUE(IsBar(flat)) << flat;
  input().MoveTo(CloseBoxCentre());
  ASSERT_TRUE(WaitUntil([&] { return CloseBoxCorner() == kHoverBox; }));
  input().Press();
  ASSERT_TRUE(WaitUntil([&] { return CloseBoxCorner() == kPressedBox; }));
  // Let go beside it: no close, and the box no longer held.
  input().MoveTo({BarOnScreen().x + 100, BarOnScreen().y + 12});
  ASSERT_TRUE(WaitUntil([&] { return IsBar(CloseBoxCorner()); }));
  input().Release();
  input().MoveTo(CloseBoxCentre());
  ASSERT_TRUE(WaitUntil([&] { return CloseBoxCorner() == kHoverBox; }))
      << "still held after the release";
  EXPECT_TRUE(program_->Running());
  input().Press();
  input().Release();
  ExpectClosedWithZero();
}

// The last request of `member` in a protocol log (WAYLAND_DEBUG), with its
// numbers, and the serial of the last pointer button press before it.
struct Logged {
  std::vector<long> numbers;
  long pressSerial = -1;
};
std::optional<Logged> LastRequest(const std::string& log, const std::string& member) {
  const std::size_t at = log.rfind("." + member + "(");
  if (at == std::string::npos) return std::nullopt;
  Logged logged;
  std::istringstream args(
      log.substr(at + member.size() + 2, log.find(')', at) - at - member.size() - 2));
  std::string arg;
  while (std::getline(args, arg, ',')) {
    if (arg.find('@') == std::string::npos) logged.numbers.push_back(std::stol(arg));
  }
  // wl_pointer.button(serial, time, button, state), pressed: state 1.
  std::size_t press = log.rfind("wl_pointer@", at);
  while (press != std::string::npos) {
    const std::size_t open = log.find(".button(", press);
    const std::size_t end = log.find('\n', press);
    if (open != std::string::npos && open < end && log.substr(end - 3, 3) == " 1)") {
      logged.pressSerial = std::stol(log.substr(open + 8));
      break;
    }
    press = press == 0 ? std::string::npos : log.rfind("wl_pointer@", press - 1);
  }
  return logged;
}

// A right press on the bar's caption asks mutter for its window menu, with
// that press's serial, where the press was in the window's surface (the
// bar stands above its top); on the content it asks for nothing. Bare
// mutter draws no menu: the protocol log tells.
TEST_F(MutterFrameTest, ARightPressOnTheBarAsksForTheWindowMenuThere) {
  Start({{"WAYLAND_DEBUG", "client"}});
  input().MoveTo({BarOnScreen().x + 100, BarOnScreen().y + 10});
  input().Press(Button3);
  input().Release(Button3);
  std::optional<Logged> menu;
  ASSERT_TRUE(WaitUntil([&] {
    menu = LastRequest(program_->Errors(), "show_window_menu");
    return menu.has_value();
  })) << "no window menu asked for";
  ASSERT_EQ(menu->numbers.size(), 3u);
  EXPECT_EQ(menu->numbers[0], menu->pressSerial) << "not the press's serial";
  EXPECT_EQ(menu->numbers[1], 100);
  EXPECT_EQ(menu->numbers[2], 10 - kBar);
  // On the content: the canvas's right press, and no second menu. A Tab
  // after it proves it was handled.
  const std::size_t asked = program_->Errors().find("show_window_menu");
  input().MoveTo(content_ + Point{kCanvas.x + 50, kCanvas.y + 50});
  input().Press(Button3);
  input().Release(Button3);
  input().Tap(XK_Tab);
  ASSERT_TRUE(WaitUntil(
      [&] { return mutter_.Capture().At(content_ + kPlayFocusMark) == kBlack; }));
  EXPECT_EQ(program_->Errors().find("show_window_menu", asked + 1), std::string::npos);
  input().Tap(XK_Escape);
  EXPECT_EQ(program_->WaitForExit(), 0);
  // Nothing but the protocol log on the error output.
  std::istringstream lines(program_->Errors());
  for (std::string line; std::getline(lines, line);)
    EXPECT_EQ(line.substr(0, 1), "[") << line;
}

// At the desktop's text factor of 1.5 the bar is 1.5 times as high and as
// wide as the content, its title larger, and the window menu opens where
// the press was in the window's surface, the bar's height above its top.
TEST_F(MutterFrameTest, AtATextFactorTheBarGrowsWithTheWindow) {
  PortalSession desktop(mutter_.ClientEnvironment(), "text-scaling-factor=1.5");
  Environment extra = desktop.ClientEnvironment();
  extra["WAYLAND_DEBUG"] = "client";
  Start(extra, 1.5);
  constexpr int kLargeBar = 36, kLargeWidth = 744;
  const Image screen = mutter_.Capture();
  const Rect bar{content_.x, content_.y - kLargeBar, kLargeWidth, kLargeBar};
  EXPECT_TRUE(IsBar(screen.At({bar.x + 4, bar.y + 1})));
  EXPECT_FALSE(IsBar(screen.At({bar.x + 4, bar.y - 1}))) << "taller than 36";
  EXPECT_EQ(screen.At({bar.x + 4, bar.bottom() - 1}), kEdge);
  EXPECT_TRUE(IsBar(screen.At({bar.right() - 1, bar.y + 1})));
  EXPECT_FALSE(IsBar(screen.At({bar.right(), bar.y + 1}))) << "wider than the window";
  const auto [dark, left, right] = TextIn(screen, bar);
  EXPECT_GT(right - left, 90) << "the title is not larger";
  input().MoveTo({bar.x + 150, bar.y + 15});
  input().Press(Button3);
  input().Release(Button3);
  std::optional<Logged> menu;
  ASSERT_TRUE(WaitUntil([&] {
    menu = LastRequest(program_->Errors(), "show_window_menu");
    return menu.has_value();
  })) << "no window menu asked for";
  ASSERT_EQ(menu->numbers.size(), 3u);
  EXPECT_EQ(menu->numbers[0], menu->pressSerial);
  EXPECT_EQ(menu->numbers[1], 150);
  EXPECT_EQ(menu->numbers[2], 15 - kLargeBar);
  input().Tap(XK_Escape);
  EXPECT_EQ(program_->WaitForExit(), 0);
}

// A frame that moved the content's input would put the stroke off by the
// bar's height; the pen's round ends reach a pixel or two past the points.
TEST_F(MutterFrameTest, AStrokeAndItsReplayLandUnderThePointer) {
  Start();
  const Point from = content_ + Point{kCanvas.x + 40, kCanvas.y + 100};
  input().MoveTo(from);
  input().Press();
  // 180 pieces, which take 2.7 s at least to replay, long enough to be seen
  // part way.
  for (int i = 1; i <= 130; ++i) input().MoveTo(from + Point{i * 2, 0});
  for (int i = 1; i <= 50; ++i) input().MoveTo(from + Point{260, i * 2});
  input().Release();
  Image drawn = CanvasOf(mutter_.Capture(), content_);
  ASSERT_TRUE(WaitUntil([&] {
    drawn = CanvasOf(mutter_.Capture(), content_);
    return drawn.At({300, 200}) == kBlack;
  }));
  const Rect ink = drawn.BoundsOf(kBlack);
  EXPECT_NEAR(ink.x, 40, 2);
  EXPECT_NEAR(ink.y, 100, 2);
  EXPECT_NEAR(ink.right() - 1, 300, 2);
  EXPECT_NEAR(ink.bottom() - 1, 200, 2);
  EXPECT_EQ(drawn.At({170, 100}), kBlack);
  input().MoveTo(content_ + kPlay);
  input().Press();
  input().Release();
  ASSERT_TRUE(WaitUntil(
      [&] { return CanvasOf(mutter_.Capture(), content_).Differences(drawn) > 10; }));
  // The dot the press makes is not recorded: its round edge may show a
  // pixel beyond the first piece's end, so its square is left out.
  const auto replayed = [&] {
    const Image now = CanvasOf(mutter_.Capture(), content_);
    return now.Differences(drawn) == now.Differences(drawn, {37, 97, 7, 7});
  };
  ASSERT_TRUE(WaitUntil(replayed)) << "the replay does not end in the drawn picture";
  input().Tap(XK_Escape);
  ExpectClosedWithZero();
}

// The compositor moves the window only once it has the move request, which
// comes after the press: the pointer nudges until the window follows.
// Then, sent far beyond the window's old place, the pointer takes the bar
// along under it.
TEST_F(MutterFrameTest, DraggingTheBarMovesTheWindow) {
  Start();
  const Point before = content_;
  const Point grip = {BarOnScreen().x + 8, BarOnScreen().y + 4};
  input().MoveTo(grip);
  input().Press();
  int nudge = 0;
  ASSERT_TRUE(WaitUntil([&] {
    input().MoveTo(grip + Point{20 + nudge++ % 2, 10});
    const auto found = FindContent(mutter_.CaptureWithPointer());
    return found && *found != before;
  }));
  const Point far = grip + Point{200, 150};
  input().MoveTo(far);
  ASSERT_TRUE(WaitUntil([&] {
    const auto found = FindContent(mutter_.CaptureWithPointer());
    if (found) content_ = *found;
    return found && BarOnScreen().Contains(far);
  })) << "the bar does not follow the pointer";
  input().Release();
  const Image screen = mutter_.Capture();
  EXPECT_TRUE(IsBar(screen.At({BarOnScreen().x + 200, BarOnScreen().y + 2})));
  EXPECT_EQ(screen.At(content_), kFace);
  input().Tap(XK_Escape);
  ExpectClosedWithZero();
}

// Its bar as the main window's, the caption centred on it, and its close
// box dismisses it as the compositor's close would: the program ends with
// -1, the reason on standard error.
TEST_F(MutterFrameTest, TheFatalBoxHasABarWithItsCaptionWhoseCloseBoxDismissesIt) {
  const Rect box = StartFatalBox();
  ASSERT_FALSE(HasFailure());
  const Image screen = mutter_.Capture();
  const Rect bar{box.x, box.y - kBar, box.width, kBar};
  ASSERT_GT(bar.y, 0) << "no bar above the box, at " << box.x << ", " << box.y;
  EXPECT_TRUE(IsBar(screen.At({bar.x + 4, bar.y + 4})))
      << screen.At({bar.x + 4, bar.y + 4});
  EXPECT_TRUE(IsBar(screen.At({bar.right() - kBar - 4, bar.y + 4})));
  EXPECT_EQ(screen.At({bar.x + 4, bar.bottom() - 1}), kEdge);
  EXPECT_FALSE(IsBar(screen.At({bar.x + 4, bar.y - 1}))) << "taller than its height";
  const auto [dark, left, right] = TextIn(screen, bar);
  EXPECT_GT(dark, 20) << "no caption";
  EXPECT_NEAR((left + right) / 2, bar.x + bar.width / 2, 3);
  // Two glyphs of 12 pixels: not the main window's longer title.
  EXPECT_NEAR(right - left, 24, 4);
  input().MoveTo({bar.right() - kBar / 2, bar.y + kBar / 2});
  input().Press();
  input().Release();
  EXPECT_EQ(program_->WaitForExit(), layout::kFatalExitCode);
  EXPECT_EQ(program_->Errors(), layout::FatalText("载入启动窗口失败"));
}

// The compositor moves the box by its bar, as it does the main window;
// Return still dismisses it afterwards.
TEST_F(MutterFrameTest, DraggingTheFatalBoxsBarMovesIt) {
  const Rect before = StartFatalBox();
  ASSERT_FALSE(HasFailure());
  const Point grip{before.x + 8, before.y - kBar + 4};
  input().MoveTo(grip);
  input().Press();
  int nudge = 0;
  ASSERT_TRUE(WaitUntil([&] {
    input().MoveTo(grip + Point{20 + nudge++ % 2, 10});
    return mutter_.CaptureWithPointer().BoundsOf(kFace).x != before.x;
  }));
  const Point far = grip + Point{200, 150};
  input().MoveTo(far);
  Rect box{};
  ASSERT_TRUE(WaitUntil([&] {
    box = mutter_.CaptureWithPointer().BoundsOf(kFace);
    return Rect{box.x, box.y - kBar, box.width, kBar}.Contains(far);
  })) << "the bar does not follow the pointer";
  input().Release();
  EXPECT_EQ(box.width, before.width);
  EXPECT_EQ(box.height, before.height);
  input().Tap(XK_Return);
  EXPECT_EQ(program_->WaitForExit(), layout::kFatalExitCode);
  EXPECT_EQ(program_->Errors(), layout::FatalText("载入启动窗口失败"));
}

class MutterFrameAtScaleTwoTest : public MutterFrameTest {
 protected:
  MutterFrameAtScaleTwoTest() : MutterFrameTest(2) {}
};

// The bar grows with the output's scale, as the content does, and the
// pointer's logical places still find its close box.
TEST_F(MutterFrameAtScaleTwoTest, TheBarGrowsAndItsCloseBoxStillCloses) {
  Start();
  const Rect bar{content_.x, content_.y - 2 * kBar, 2 * kContentWidth, 2 * kBar};
  const Image screen = mutter_.Capture();
  ExpectBarAtScaleTwo(screen, bar);
  EXPECT_EQ(screen.At(content_), kFace);
  int dark = 0;
  for (int y = bar.y; y < bar.bottom(); ++y) {
    for (int x = bar.x; x < bar.right() - 2 * kBar; ++x) dark += Dark(screen.At({x, y}));
  }
  EXPECT_GT(dark, 200) << "no title";
  // The pointer on the box's left part, its corner bare.
  const Point onBox{bar.right() - 2 * kBar + 10, bar.y + 30};
  const auto corner = [&] {
    return mutter_.CaptureWithPointer().At({bar.right() - 4, bar.y + 4});
  };
  EXPECT_TRUE(IsBar(corner()));
  input().MoveTo(onBox);
  ASSERT_TRUE(WaitUntil([&] { return corner() == kHoverBox; }));
  input().Press();
  input().Release();
  ExpectClosedWithZero();
}

// With no main window, the box takes the output's scale, and so does its
// bar: twice as tall, its thinnest line one device pixel; the pointer's
// logical place finds its close box.
TEST_F(MutterFrameAtScaleTwoTest, TheFatalBoxsBarGrowsAndItsCloseBoxDismissesIt) {
  const Rect box = StartFatalBox();
  ASSERT_FALSE(HasFailure());
  const Rect bar{box.x, box.y - 2 * kBar, box.width, 2 * kBar};
  ASSERT_GT(bar.y, 0) << "no bar above the box, at " << box.x << ", " << box.y;
  const Image screen = mutter_.Capture();
  ExpectBarAtScaleTwo(screen, bar);
  input().MoveTo({bar.right() - kBar, bar.y + kBar});
  input().Press();
  input().Release();
  EXPECT_EQ(program_->WaitForExit(), layout::kFatalExitCode);
  EXPECT_EQ(program_->Errors(), layout::FatalText("载入启动窗口失败"));
}

}  // namespace
}  // namespace veskaro::e2e
