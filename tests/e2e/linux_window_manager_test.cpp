// What the window lets a window manager do with it: it cannot be resized or
// maximised, neither by its hints nor through openbox; it shows its icon;
// and a replay goes on while it is minimised and restored.
// clang-format off
// gtest before Xlib, whose None macro would break gtest's own None.
#include <gtest/gtest.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
// clang-format on

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/harness/named_case.h"
#include "tests/e2e/harness/program_test.h"
#include "tests/support/ink.h"
#include "tests/support/layout.h"
#include "tests/support/manager_requests.h"
#include "tests/support/x_windows.h"

namespace veskaro::e2e {
namespace {

using namespace std::string_literals;

// --- the hints -----------------------------------------------------------------

// _MOTIF_WM_HINTS: flags, functions, decorations.
constexpr unsigned long kMwmFunctions = 1, kMwmDecorations = 2;
constexpr unsigned long kFuncAll = 1, kFuncResize = 2, kFuncMove = 4, kFuncMinimise = 8,
                        kFuncMaximise = 16, kFuncClose = 32;
constexpr unsigned long kDecorAll = 1, kDecorResizeHandles = 4, kDecorMaximise = 64;

// Whether a function or decoration is offered: with the "all" bit the others
// name what is taken away.
bool Offered(unsigned long flags, unsigned long present, unsigned long set,
             unsigned long all, unsigned long bit) {
  if ((flags & present) == 0) return true;
  return (set & all) != 0 ? (set & bit) == 0 : (set & bit) != 0;
}

using HintsTest = ProgramTest;

TEST_F(HintsTest, NormalHintsFixTheSizeAndMotifHintsOfferNoResizeOrMaximise) {
  Session& s = Start();
  XSizeHints size{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(s.x().get(), s.mainWindow(), &size, &supplied));
  const Rect client = s.ClientOnScreen();
  ASSERT_TRUE((size.flags & PMinSize) && (size.flags & PMaxSize))
      << "flags " << size.flags;
  EXPECT_EQ(size.min_width, client.width);
  EXPECT_EQ(size.max_width, client.width);
  EXPECT_EQ(size.min_height, client.height);
  EXPECT_EQ(size.max_height, client.height);

  const Atom motif = s.x().Atom("_MOTIF_WM_HINTS");
  const std::vector<unsigned long> m = s.x().Cardinals(s.mainWindow(), motif, motif);
  ASSERT_GE(m.size(), 3u) << "no _MOTIF_WM_HINTS";
  const auto function = [&](unsigned long bit) {
    return Offered(m[0], kMwmFunctions, m[1], kFuncAll, bit);
  };
  const auto decoration = [&](unsigned long bit) {
    return Offered(m[0], kMwmDecorations, m[2], kDecorAll, bit);
  };
  EXPECT_FALSE(function(kFuncResize));
  EXPECT_FALSE(function(kFuncMaximise));
  EXPECT_TRUE(function(kFuncMove));
  EXPECT_TRUE(function(kFuncMinimise));
  EXPECT_TRUE(function(kFuncClose));
  EXPECT_FALSE(decoration(kDecorResizeHandles));
  EXPECT_FALSE(decoration(kDecorMaximise));
}

// --- attempts through openbox ----------------------------------------------------

enum class Attempt { AltRightDrag, PagerResize, PagerMaximise, TitleDoubleClick };

struct AttemptCase : NamedCase {
  Attempt attempt;
};

class ResizeTest : public ProgramTestWithParam<AttemptCase> {
 protected:
  void Try(Attempt attempt) {
    Session& s = session();
    Input& in = s.input();
    const Rect client = s.ClientOnScreen();
    switch (attempt) {
      case Attempt::AltRightDrag: {  // openbox's own binding for a resize
        const Point from = s.FromCanvas({400, 300});
        in.MoveTo(from);
        in.KeyDown(XK_Alt_L);
        in.Press(Button3);
        for (int step = 1; step <= 6; ++step)
          in.MoveTo(from + Point{15 * step, 10 * step});
        in.Release(Button3);
        in.KeyUp(XK_Alt_L);
        return;
      }
      case Attempt::PagerResize:
        return AskManagerToMoveResize(
            s.x(), s.mainWindow(),
            {client.x, client.y, client.width + 100, client.height + 80});
      case Attempt::PagerMaximise:
        return AskManagerToMaximise(s.x(), s.mainWindow());
      case Attempt::TitleDoubleClick: {  // openbox maximises on it
        const std::optional<FrameExtents> f = NetFrameExtents(s.x(), s.mainWindow());
        ASSERT_TRUE(f && f->top > 4) << "no title bar";
        in.MoveTo({client.x + client.width / 3, client.y - f->top / 2});
        for (int i = 0; i < 2; ++i) {
          in.Press();
          in.Release();
        }
        return;
      }
    }
  }
};

TEST_P(ResizeTest, LeavesTheSizeAsItWas) {
  Session& s = Start({.manager = WindowManager::Openbox});
  XDisplay& x = s.x();
  ASSERT_TRUE(WaitUntil([&] {
    return ManagerAllows(x, s.mainWindow(), "_NET_WM_ACTION_MOVE");
  })) << "openbox never listed the window's actions";
  EXPECT_FALSE(ManagerAllows(x, s.mainWindow(), "_NET_WM_ACTION_RESIZE"));
  EXPECT_FALSE(ManagerAllows(x, s.mainWindow(), "_NET_WM_ACTION_MAXIMIZE_HORZ"));
  EXPECT_FALSE(ManagerAllows(x, s.mainWindow(), "_NET_WM_ACTION_MAXIMIZE_VERT"));
  const Rect before = s.ClientOnScreen();
  Try(GetParam().attempt);
  if (HasFatalFailure()) return;
  // A move asked for after the attempt shows that openbox has dealt with it.
  const std::optional<FrameExtents> f = NetFrameExtents(x, s.mainWindow());
  ASSERT_TRUE(f);
  const Point to{40, 30};
  AskManagerToMove(x, s.mainWindow(), to);
  Rect after;
  ASSERT_TRUE(WaitUntil([&] {
    after = s.ClientOnScreen();
    return after.x == to.x + f->left && after.y == to.y + f->top;
  })) << "openbox never moved the window; it stands at "
      << after;
  EXPECT_EQ(after.width, before.width);
  EXPECT_EQ(after.height, before.height);
  const std::vector<unsigned long> state =
      x.Cardinals(s.mainWindow(), x.Atom("_NET_WM_STATE"), XA_ATOM);
  for (const unsigned long a : state) {
    EXPECT_NE(a, x.Atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
    EXPECT_NE(a, x.Atom("_NET_WM_STATE_MAXIMIZED_VERT"));
  }
  // The canvas still takes a stroke where it was declared.
  pen().Stroke({{100, 100}, {200, 100}});
}

INSTANTIATE_TEST_SUITE_P(
    Manager, ResizeTest,
    ::testing::Values(AttemptCase{"AltRightDrag", Attempt::AltRightDrag},
                      AttemptCase{"PagerResize", Attempt::PagerResize},
                      AttemptCase{"PagerMaximise", Attempt::PagerMaximise},
                      AttemptCase{"TitleDoubleClick", Attempt::TitleDoubleClick}),
    CaseName());

// --- the icon ----------------------------------------------------------------------

// The committed picture as 0xAARRGGBB, read with ImageMagick's convert.
std::vector<unsigned long> CommittedIcon(int size) {
  const std::string file =
      VESKARO_E2E_RESOURCES + "/icon-"s + std::to_string(size) + ".png";
  const std::string command = "convert '" + file + "' -depth 8 rgba:-";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<unsigned long> argb;
  if (!pipe) return argb;
  unsigned char p[4];
  while (std::fread(p, 1, 4, pipe.get()) == 4) {
    argb.push_back((static_cast<unsigned long>(p[3]) << 24) |
                   (static_cast<unsigned long>(p[0]) << 16) |
                   (static_cast<unsigned long>(p[1]) << 8) | p[2]);
  }
  return argb;
}

using IconTest = ProgramTest;

TEST_F(IconTest, NetWmIconHoldsTheFiveCommittedPictures) {
  Session& s = Start();
  const std::vector<unsigned long> icon =
      s.x().Cardinals(s.mainWindow(), s.x().Atom("_NET_WM_ICON"), XA_CARDINAL);
  std::size_t at = 0;
  for (const int size : {128, 64, 48, 32, 16}) {
    SCOPED_TRACE(size);
    ASSERT_LE(at + 2, icon.size()) << "the icon ends before this picture";
    EXPECT_EQ(icon[at], static_cast<unsigned long>(size));
    EXPECT_EQ(icon[at + 1], static_cast<unsigned long>(size));
    const std::size_t count = static_cast<std::size_t>(size) * size;
    ASSERT_LE(at + 2 + count, icon.size());
    const std::vector<unsigned long> pixels(icon.begin() + at + 2,
                                            icon.begin() + at + 2 + count);
    const std::vector<unsigned long> committed = CommittedIcon(size);
    ASSERT_EQ(committed.size(), count) << "cannot read the committed picture";
    const auto [shown, drawn] =
        std::mismatch(pixels.begin(), pixels.end(), committed.begin());
    EXPECT_TRUE(shown == pixels.end())
        << "pixel " << shown - pixels.begin() << " is 0x" << std::hex << *shown
        << ", the committed picture's 0x" << *drawn;
    at += 2 + count;
  }
  EXPECT_EQ(at, icon.size()) << "more than five pictures";
}

// --- minimised during a replay -------------------------------------------------------

using IconifyTest = ProgramTest;

TEST_F(IconifyTest, ReplayGoesOnWhileMinimisedAndEndsOnTheDrawing) {
  Session& s = Start({.manager = WindowManager::Openbox});
  Path path = Line({20, 60}, {420, 60}, 10);
  for (const Point& p : Line({420, 120}, {20, 120}, 10)) path.push_back(p);
  pen().Stroke(path);
  const Image drawn = s.CaptureCanvas();
  s.ClickAt(layout::Centre(layout::kPlay));
  ASSERT_TRUE(WaitUntil([&] { return s.CaptureCanvas().Differences(drawn) > 0; }))
      << "the replay never started";
  AskManagerToIconify(s.x(), s.mainWindow());
  ASSERT_TRUE(WaitUntil([&] {
    return WmState(s.x(), s.mainWindow()) == IconicState &&
           !IsShown(s.x(), s.mainWindow());
  })) << "openbox never minimised the window";
  AskManagerToActivate(s.x(), s.mainWindow());
  ASSERT_TRUE(WaitUntil([&] {
    return WmState(s.x(), s.mainWindow()) == NormalState &&
           IsShown(s.x(), s.mainWindow());
  })) << "openbox never restored the window";
  EXPECT_TRUE(WaitUntil([&] { return s.CaptureCanvas().Differences(drawn) == 0; }))
      << "the replay did not end on the drawing";
  pen().Fence();  // the replay is over
  EXPECT_EQ(s.CaptureCanvas().Differences(drawn, Pen::kDrawingArea), 0);
}

}  // namespace
}  // namespace veskaro::e2e
