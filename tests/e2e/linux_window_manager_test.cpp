// What the window lets a window manager do with it: it cannot be resized or
// maximised, neither by its hints nor through openbox; it shows its icon;
// and a replay goes on while it is minimised and restored. A manager that has
// died, or what another client left on the root, does not keep the program
// from starting on its own; a manager that comes later takes the window on.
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
#include "tests/support/replay_watch.h"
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

// --- what a manager that has died leaves on the root, and the like -------------------

// A stroke draws, "play" replays it, and Esc ends the program with 0 and
// nothing on standard error.
void ExpectFullyWorking(Session& s, Pen& pen) {
  const Path path = Line({40, 80}, {400, 200}, 20);
  pen.Stroke(path);
  const Image drawn = s.CaptureCanvas();
  EXPECT_EQ(Describe(MissingInk(drawn, path)), "none");
  s.ClickAt(layout::Centre(layout::kPlay));
  EXPECT_EQ(WatchReplay([&] { return s.CaptureCanvas(); }, drawn).Fault(), "");
  s.input().Tap(XK_Escape);
  EXPECT_EQ(s.program().WaitForExit(), 0);
  EXPECT_EQ(s.program().Errors(), "");
}

// The server's 256 clients leave each the low 21 bits of its ids; a new
// client gets the lowest slot free, ids and all.
constexpr unsigned kClientIdBits = 21;
unsigned long ClientOf(Window id) { return id >> kClientIdBits; }

// Format 32, which Xlib takes as long[].
void SetCheck(const XDisplay& x, Window on, Atom type, const std::vector<long>& values) {
  XChangeProperty(x.get(), on, x.Atom("_NET_SUPPORTING_WM_CHECK"), type, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(values.data()),
                  static_cast<int>(values.size()));
  x.Sync();
}

// A client that makes `count` windows and names the last as a live manager
// names its check window, on the root and on the window itself, then leaves:
// the windows go, the names stay, and the slot with its ids is free for the
// program, which takes them in the same order.
Window LeaveStaleCheck(const XvfbServer& server, const XDisplay& x, int count) {
  Window check = None;
  {
    const XDisplay gone(server.display());
    for (int i = 0; i < count; ++i)
      check = XCreateSimpleWindow(gone.get(), gone.root(), 0, 0, 1, 1, 0, 0, 0);
    SetCheck(gone, gone.root(), XA_WINDOW, {static_cast<long>(check)});
    SetCheck(gone, check, XA_WINDOW, {static_cast<long>(check)});
  }
  if (!WaitUntil([&] { return !Geometry(x, check); })) {
    throw std::runtime_error("the server kept the window of a client that left");
  }
  return check;
}

enum class Traces {
  OpenboxEnded,      // openbox ran and was ended
  StaleFirstId,      // a client's check window, gone with it: its first id
  StaleLaterId,      // the same, its 64th id: the program has no window of it
  NamesNone,         // the root names no window at all
  NamesAnother,      // the check window names another window
  CheckOfWrongType,  // the check window names itself as CARDINAL
  CheckOfWrongSize,  // the check window names itself in 16-bit units
};

// What the window that the root names is to the program.
enum class Named { Other, OwnId, OwnMainWindow };

struct TracesCase : NamedCase {
  Traces traces;
  Named named;
};

class ManagerTracesTest : public ProgramTestWithParam<TracesCase> {
 protected:
  // Leaves the case's traces; the window the root then names.
  Window Leave(Traces traces, XvfbServer& server, XDisplay& x) {
    switch (traces) {
      case Traces::OpenboxEnded:
        server.EndOpenbox();
        break;
      case Traces::StaleFirstId:
        LeaveStaleCheck(server, x, 1);
        break;
      case Traces::StaleLaterId:
        LeaveStaleCheck(server, x, 64);
        break;
      case Traces::NamesNone:
        SetCheck(x, x.root(), XA_WINDOW, {0});
        break;
      case Traces::NamesAnother:
        SetCheck(x, x.root(), XA_WINDOW, {Make(x)});
        SetCheck(x, Check(x), XA_WINDOW, {Make(x)});
        break;
      case Traces::CheckOfWrongType:
        SetCheck(x, x.root(), XA_WINDOW, {Make(x)});
        SetCheck(x, Check(x), XA_CARDINAL, {static_cast<long>(Check(x))});
        break;
      case Traces::CheckOfWrongSize: {
        SetCheck(x, x.root(), XA_WINDOW, {Make(x)});
        const unsigned long id = Check(x);
        const std::uint16_t halves[] = {static_cast<std::uint16_t>(id & 0xFFFF),
                                        static_cast<std::uint16_t>(id >> 16)};
        XChangeProperty(x.get(), id, x.Atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 16,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(halves),
                        2);
        x.Sync();
        break;
      }
    }
    return Check(x);
  }

 private:
  // A window of the test's own, alive while the program starts.
  long Make(const XDisplay& x) {
    windows_.push_back(std::make_unique<TestWindow>(x, Rect{0, 0, 1, 1}, 0,
                                                    TestWindow::Kind::OverrideRedirect));
    return static_cast<long>(windows_.back()->get());
  }
  static Window Check(const XDisplay& x) {
    const std::vector<unsigned long> check =
        x.Cardinals(x.root(), x.Atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW);
    return check.empty() ? None : check[0];
  }

  std::vector<std::unique_ptr<TestWindow>> windows_;
};

TEST_P(ManagerTracesTest, StartsAsWithoutAManager) {
  const TracesCase& c = GetParam();
  Window named = None;
  Session& s = Start({.manager = c.traces == Traces::OpenboxEnded ? WindowManager::Openbox
                                                                  : WindowManager::Absent,
                      .beforeStart = [&](XvfbServer& server, XDisplay& x) {
                        named = Leave(c.traces, server, x);
                      }});
  if (c.named != Named::Other) {
    ASSERT_NE(named, static_cast<Window>(None)) << "no name was left on the root";
    ASSERT_EQ(ClientOf(named), ClientOf(s.mainWindow()))
        << "the program got other ids than the stale one's";
  }
  if (c.named == Named::OwnMainWindow) {
    ASSERT_EQ(named, s.mainWindow());
  }
  // Placed and given the keyboard by itself: the client area centred as if
  // framed, at the size it has where nothing frames it.
  const Rect client = s.ClientOnScreen();
  const Rect outer = layout::kOuterOnScreen;
  EXPECT_EQ(client.width, layout::kUnframedWidth);
  EXPECT_EQ(client.height, layout::kUnframedHeight);
  EXPECT_EQ(client.x - outer.x, outer.right() - client.right()) << client;
  EXPECT_GT(client.y, outer.y) << client;
  ExpectFullyWorking(s, pen());
}

// A check window destroyed between the program's two reads fails the second
// one as in StaleCheckInOwnRange; that moment cannot be forced from outside.
INSTANTIATE_TEST_SUITE_P(
    Manager, ManagerTracesTest,
    ::testing::Values(
        TracesCase{"OpenboxEnded", Traces::OpenboxEnded, Named::OwnId},
        TracesCase{"StaleCheckOnOwnMainWindow", Traces::StaleFirstId,
                   Named::OwnMainWindow},
        TracesCase{"StaleCheckInOwnRange", Traces::StaleLaterId, Named::OwnId},
        TracesCase{"RootNamesNone", Traces::NamesNone, Named::Other},
        TracesCase{"CheckNamesAnother", Traces::NamesAnother, Named::Other},
        TracesCase{"CheckOfWrongType", Traces::CheckOfWrongType, Named::Other},
        TracesCase{"CheckOfWrongSize", Traces::CheckOfWrongSize, Named::Other}),
    CaseName());

// --- a manager that starts after the program ----------------------------------------

// Whether openbox shows the window inside a frame of its own whose corner
// stands where the window stood: with NorthWest gravity it goes there.
bool FramedAt(const XDisplay& x, Window window, const Rect& before) {
  Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(x.get(), window, &root, &parent, &children, &count)) return false;
  if (children != nullptr) XFree(children);
  const std::optional<FrameExtents> f = NetFrameExtents(x, window);
  const std::optional<Rect> client = RootRect(x, window);
  return parent != root && f && f->top > 0 && IsShown(x, window) && client &&
         client->x == before.x + f->left && client->y == before.y + f->top;
}

struct LateCase : NamedCase {
  bool endedBefore;  // whether an openbox ran and was ended before the program
};

using LateManagerTest = ProgramTestWithParam<LateCase>;

TEST_P(LateManagerTest, FramesTheRunningWindowWhichStaysUsable) {
  SessionOptions options;
  if (GetParam().endedBefore) {
    options.manager = WindowManager::Openbox;
    options.beforeStart = [](XvfbServer& server, XDisplay&) { server.EndOpenbox(); };
  }
  Session& s = Start(options);
  const Rect before = s.ClientOnScreen();
  s.server().StartOpenbox();
  ASSERT_TRUE(WaitUntil([&] { return FramedAt(s.x(), s.mainWindow(), before); }))
      << "openbox never framed the window where it stood";
  // Until the program repaints it, the canvas in the new frame may show anything.
  ASSERT_TRUE(WaitUntil([&] { return s.CaptureCanvas().All(kWhite); }))
      << "the canvas never showed white in the frame";
  ExpectFullyWorking(s, pen());
}

INSTANTIATE_TEST_SUITE_P(Manager, LateManagerTest,
                         ::testing::Values(LateCase{"OnBareDisplay", false},
                                           LateCase{"AfterOneEnded", true}),
                         CaseName());

}  // namespace
}  // namespace veskaro::e2e
