// The program as assistive technologies see it over AT-SPI, in a private
// desktop session with its accessibility bus: the tree, the buttons' click
// action, focus and activation events, the keys a screen reader hears first,
// and a program that goes on whatever the clients or the bus do. What holds
// on every backend runs on X11 (Xvfb) and on Wayland (a headless sway) from
// one table; what only X tells (places on the screen, moves) on X11 alone.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "recorder/recording.h"
#include "tests/e2e/accessible/a11y_session.h"
#include "tests/e2e/accessible/atspi_client.h"
#include "tests/e2e/accessible/program_run.h"
#include "tests/e2e/harness/outcome.h"
#include "tests/e2e/harness/program_test.h"
#include "tests/support/child_process.h"
#include "tests/support/ink.h"
#include "tests/support/layout.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait.h"
#include "tests/support/x_windows.h"

namespace veskaro::e2e {
namespace {

constexpr char kFocused[] = "object:state-changed:focused";
constexpr char kActivate[] = "window:activate";
constexpr char kDeactivate[] = "window:deactivate";
constexpr char kDestroy[] = "window:destroy";
constexpr char kChildrenChanged[] = "object:children-changed";
constexpr char kDoAction[] = "org.a11y.atspi.Action.DoAction";

// The libraries of the accessibility stack, as /proc/PID/maps names them.
const std::vector<std::string> kStack{"veskaro-accessible", "libatk-1.0",
                                      "libatk-bridge",      "libglib-2.0",
                                      "libgobject-2.0",     "libdbus-1"};

std::vector<std::string> MappedOf(pid_t pid, const std::vector<std::string>& names) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  std::vector<std::string> found;
  while (std::getline(maps, line)) {
    for (const std::string& name : names) {
      if (line.find(name) != std::string::npos &&
          std::find(found.begin(), found.end(), name) == found.end()) {
        found.push_back(name);
      }
    }
  }
  return found;
}

// Long enough (about 130 pieces) for a replay to be watched on its way.
Path Zigzag() {
  Path path;
  for (int row = 0; row < 3; ++row) {
    for (const Point& p : Line({30, 40 + 40 * row}, {410, 40 + 40 * row}, 10)) {
      path.push_back(row % 2 == 0 ? p : Point{440 - p.x, p.y});
    }
  }
  return path;
}

// Quirk: the bridge keeps a little of each key that it hands on in vain (to
// a listener that does not answer, or over a bus that has gone); the runs
// that do so are told, with full stacks that show the bridge.
const SessionOptions kBridgeLeaksKeys{
    .environment = {
        {"ASAN_OPTIONS", "fast_unwind_on_malloc=0"},
        {"LSAN_OPTIONS", "print_suppressions=0:suppressions=" VESKARO_BRIDGE_LEAKS}}};

// A screen reader's keystroke listener, in a process of its own so that the
// test can stop it: then it never answers.
class KeyListener {
 public:
  explicit KeyListener(const std::vector<KeySym>& consumed = {}) {
    Launch launch{.argv = {VESKARO_KEY_LISTENER},
                  .environment = {},
                  .output = folder_.path() / "heard"};
    for (const KeySym key : consumed) launch.argv.push_back(Hex(key));
    process_ = std::make_unique<ChildProcess>(launch);
    if (!WaitUntil([&] { return !Lines().empty(); }) || Lines().front() != "ready") {
      throw std::runtime_error("the key listener did not start");
    }
  }

  // The keys heard so far as "KEYSYM TEXT MODIFIERS", the presses or the
  // releases.
  std::vector<std::string> Heard(const std::string& kind) const {
    std::vector<std::string> keys;
    for (const std::string& line : Lines()) {
      if (line.rfind(kind + " ", 0) == 0) keys.push_back(line.substr(kind.size() + 1));
    }
    return keys;
  }
  ~KeyListener() { process_->Kill(); }  // stopped, it would not heed a SIGTERM
  KeyListener(const KeyListener&) = delete;
  KeyListener& operator=(const KeyListener&) = delete;

  void Stop() { ASSERT_EQ(kill(process_->pid(), SIGSTOP), 0); }

  static std::string Hex(KeySym key) {
    std::ostringstream out;
    out << std::hex << key;
    return out.str();
  }

 private:
  std::vector<std::string> Lines() const {
    std::ifstream in(folder_.path() / "heard");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  TempDir folder_;
  std::unique_ptr<ChildProcess> process_;
};

// A key as the listener tells it, with X's state mask of the modifiers held
// (Shift is 1).
std::string Key(KeySym key, const std::string& text, int modifiers = 0) {
  return KeyListener::Hex(key) + " " + text + " " + std::to_string(modifiers);
}

AtspiClient& Client() {
  static AtspiClient* client = new AtspiClient;  // one per process, as AT-SPI wants
  return *client;
}

// The program's objects as an assistive technology finds them, and what
// the program announced.
class ProgramTree {
 public:
  // Before the program starts, so that the events of the start are seen too.
  static void ListenForStart() {
    SetAccessibilityEnabled(true);
    Client().Listen(kFocused);
    Client().Listen(kActivate);
    Client().Listen(kDeactivate);
  }

  // The process's application, once on the bus, its frame and the frame's
  // three children.
  void Find(pid_t pid) {
    app = std::make_unique<AccessibleObject>(Client().WaitForApplication(pid));
    bus = app->BusName();
    if (bus.empty()) throw std::runtime_error("the application has no bus name");
    frame = std::make_unique<AccessibleObject>(*app->Child(0));
    const std::vector<AccessibleObject> children = frame->Children();
    if (children.size() != 3)
      throw std::runtime_error("the frame has not three children");
    canvas = std::make_unique<AccessibleObject>(children[0]);
    clear = std::make_unique<AccessibleObject>(children[1]);
    play = std::make_unique<AccessibleObject>(children[2]);
  }

  // This program's events of one type, in order, once `count` of them came
  // (or, with no count, as they are now).
  std::vector<AtspiClient::Seen> Events(const std::string& type, std::size_t count = 0) {
    std::vector<AtspiClient::Seen> of;
    WaitUntil([&] {
      Client().Pump();
      of.clear();
      for (const auto& r : Client().events()) {
        if (r.event.type.rfind(type, 0) == 0 && r.application == bus) {
          of.push_back(r.event);
        }
      }
      return of.size() >= count;
    });
    return of;
  }

  // The start's announcements, so that what comes later stands alone.
  void AwaitStartAnnounced() {
    ASSERT_EQ(Events(kActivate, 1).size(), 1u);
    ASSERT_EQ(Events(kFocused, 1),
              (std::vector<AtspiClient::Seen>{{kFocused, "clear", 1}}));
    Client().ForgetEvents();
  }

  std::unique_ptr<AccessibleObject> app, frame, canvas, clear, play;
  std::string bus;  // where the program answers
};

class AccessibleTest : public ProgramTest {
 protected:
  void StartAccessible(const SessionOptions& options = {}) {
    ProgramTree::ListenForStart();
    Start(options);
    tree_.Find(session().program().pid());
  }

  void EndWithEsc() {
    session().input().Tap(XK_Escape);
    EXPECT_EQ(session().program().WaitForExit(), 0);
    EXPECT_EQ(session().program().Errors(), "");
  }

  ProgramTree tree_;
};

std::string Joined(const std::vector<std::string>& items) {
  std::string s;
  for (const std::string& i : items) s += (s.empty() ? "" : ",") + i;
  return s;
}

// Children that are not there are refused, and the program answers on.
TEST_F(AccessibleTest, ChildrenThatDoNotExistAreRefused) {
  StartAccessible();
  EXPECT_FALSE(tree_.frame->Child(3).has_value());
  EXPECT_FALSE(tree_.frame->Child(-1).has_value());
  EXPECT_FALSE(tree_.frame->Child(1'000'000).has_value());
  EXPECT_FALSE(tree_.play->Child(0).has_value());
  EXPECT_FALSE(tree_.app->Child(1).has_value());
  for (int i = 0; i < 50; ++i) {
    CallAndVanish(tree_.bus, tree_.frame->Path(),
                  "org.a11y.atspi.Accessible.GetChildAtIndex",
                  "int32:" + std::to_string(7 + i));
  }
  EXPECT_EQ(tree_.clear->Name(), "clear");
  EndWithEsc();
}

// Extents are the windows' real places on the screen, and follow a move.
TEST_F(AccessibleTest, ExtentsAreTheWindowsPlacesAndFollowAMove) {
  StartAccessible();
  Session& s = session();
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    const Rect client = s.ClientOnScreen();
    EXPECT_EQ(tree_.frame->ScreenExtents(), client);
    EXPECT_EQ(tree_.play->ScreenExtents(), layout::kPlay.Moved(s.FromClient({0, 0})));
    EXPECT_EQ(tree_.clear->ScreenExtents(), layout::kClear.Moved(s.FromClient({0, 0})));
    EXPECT_EQ(tree_.canvas->ScreenExtents(), s.CanvasOnScreen());
    EXPECT_EQ(tree_.play->WindowExtents(), layout::kPlay);
    EXPECT_EQ(tree_.frame->WindowExtents(), (Rect{0, 0, client.width, client.height}));
  };
  check("where it starts");
  const Rect before = s.ClientOnScreen();
  XMoveWindow(s.x().get(), s.mainWindow(), 17, 29);
  s.x().Sync();
  ASSERT_TRUE(WaitUntil([&] { return s.ClientOnScreen() != before; }))
      << "the window did not move";
  check("after a move");
  EndWithEsc();
}

// A click during a replay starts it over, as a mouse click would; a burst,
// and clients that leave before the answer, change nothing more.
TEST_F(AccessibleTest, ClicksDuringReplayInABurstAndFromVanishingClients) {
  StartAccessible();
  pen().Stroke(Zigzag());
  const Image drawn = session().CaptureCanvas();
  ASSERT_TRUE(tree_.play->Do(0));
  ASSERT_TRUE(
      WaitUntil([&] { return session().CaptureCanvas().Differences(drawn) > 0; }));
  int accepted = 0;
  for (int i = 0; i < 2'000; ++i) accepted += tree_.play->Do(0);
  EXPECT_EQ(accepted, 2'000);
  for (int i = 0; i < 50; ++i)
    CallAndVanish(tree_.bus, tree_.play->Path(), kDoAction, "int32:0");
  EXPECT_TRUE(WaitUntil([&] {
    return session().CaptureCanvas().Differences(drawn) == 0;
  })) << "the last replay never came back to the drawing";
  pen().Fence();  // the program takes input again: no replay is left running
  EXPECT_EQ(session().CaptureCanvas().Differences(drawn, Pen::kDrawingArea), 0);
  EndWithEsc();
}

TEST_F(AccessibleTest, FocusEventsFollowTabShiftTabClickAndActivation) {
  StartAccessible();
  Session& s = session();
  // The start: the window is activated and "clear" has the focus.
  EXPECT_EQ(tree_.Events(kActivate, 1).size(), 1u);
  EXPECT_EQ(tree_.Events(kFocused, 1),
            (std::vector<AtspiClient::Seen>{{kFocused, "clear", 1}}));
  Client().ForgetEvents();

  s.input().Tap(XK_Tab);
  s.input().Tap(XK_Tab, {XK_Shift_L});
  s.ClickAt(layout::Centre(layout::kPlay));
  const std::vector<AtspiClient::Seen> moves{
      {kFocused, "clear", 0}, {kFocused, "play", 1},   // Tab
      {kFocused, "play", 0},  {kFocused, "clear", 1},  // Shift+Tab
      {kFocused, "clear", 0}, {kFocused, "play", 1}};  // a click on play
  EXPECT_EQ(tree_.Events(kFocused, moves.size()), moves);
  EXPECT_TRUE(tree_.play->Has("focused"));
  EXPECT_FALSE(tree_.clear->Has("focused"));
  Client().ForgetEvents();

  // Away and back: the focus leaves with the window and comes back to play.
  XSetInputFocus(s.x().get(), PointerRoot, RevertToPointerRoot, CurrentTime);
  s.x().Sync();
  EXPECT_EQ(tree_.Events(kDeactivate, 1).size(), 1u);
  EXPECT_FALSE(tree_.frame->Has("active"));
  XSetInputFocus(s.x().get(), s.mainWindow(), RevertToParent, CurrentTime);
  s.x().Sync();
  EXPECT_EQ(tree_.Events(kActivate, 1).size(), 1u);
  EXPECT_EQ(
      tree_.Events(kFocused, 2),
      (std::vector<AtspiClient::Seen>{{kFocused, "play", 0}, {kFocused, "play", 1}}));
  EXPECT_TRUE(tree_.frame->Has("active"));
  EndWithEsc();
}

// Behind the fatal box the program takes no call: the clicks asked for, and
// a question asked after them, stay unanswered until the box ends it.
TEST_F(AccessibleTest, NothingIsRaisedWhileTheFatalBoxIsUp) {
  StartAccessible(
      {.build = Build::Faults, .environment = {{"VESKARO_FAIL_ALLOCATION", "3"}}});
  Session& s = session();
  pen().Stroke({{50, 30}});
  ASSERT_TRUE(tree_.clear->Do(0));
  ASSERT_TRUE(WaitUntil([&] { return s.CaptureCanvas().All(kWhite); }));
  ExpectEnd(layout::kFatalExitCode,
            layout::FatalText(layout::AllocationMessage(
                kInitialCapacity * static_cast<int>(sizeof(Segment)))));
  pen().Stroke({{100, 30}});  // the first segment after a clear finds no storage
  const Window box = s.WaitForWindowTitled(layout::kFatalCaption);
  const Image behind = s.CaptureCanvas();
  // The start's announcements first, so that any later one would show.
  ASSERT_EQ(tree_.Events(kFocused, 1).size(), 1u);
  ASSERT_EQ(tree_.Events(kActivate, 1).size(), 1u);
  Client().ForgetEvents();
  for (int i = 0; i < 20; ++i) {
    CallAndVanish(tree_.bus, tree_.play->Path(), kDoAction, "int32:0");
    CallAndVanish(tree_.bus, tree_.clear->Path(), kDoAction, "int32:0");
  }
  // Asked last, answered never: the calls before it were not taken either.
  EXPECT_EQ(tree_.play->Name(), "") << "the program answered behind its box";
  const Rect boxOnCanvas = RootRect(s.x(), box)->Moved(Point{} - s.FromCanvas({0, 0}));
  const Image after = s.CaptureCanvas();
  EXPECT_EQ(after.Differences(behind) - after.Differences(behind, boxOnCanvas), 0)
      << "the canvas changed behind the box";
  for (const char* type : {kFocused, kActivate, kDeactivate}) {
    EXPECT_EQ(tree_.Events(type).size(), 0u) << type;
  }
  s.input().Tap(XK_Return);
}

// A listener that never answers holds each key only as long as the bridge
// waits for the answer (half a second); the program then acts on the key as
// if nobody had consumed it.
TEST_F(AccessibleTest, AListenerThatNeverAnswersLosesNoKey) {
  StartAccessible(kBridgeLeaksKeys);
  KeyListener listener({XK_space});
  Session& s = session();
  pen().Stroke(Zigzag());
  listener.Stop();
  s.input().Tap(XK_space);  // on "clear", which has the focus
  // The press and the release each wait for the bridge to give up.
  EXPECT_TRUE(WaitUntil([&] { return s.CaptureCanvas().All(kWhite); }, 3 * kPatience))
      << "the key was lost";
  EndWithEsc();
}

// --- what holds on every backend -------------------------------------------

struct BackendCase {
  const char* name;
  Backend backend;
  // What a screen reader's listener hears of Tab, Shift+Tab, Space and Esc,
  // as "KEYSYM TEXT MODIFIERS": the presses and the releases.
  std::vector<std::string> presses, releases;
};

void PrintTo(const BackendCase& c, std::ostream* out) { *out << c.name; }

class EachBackendTest : public ::testing::TestWithParam<BackendCase> {
 protected:
  void StartAccessible(const Environment& environment = {}) {
    ProgramTree::ListenForStart();
    run_ = StartProgram(GetParam().backend, environment);
    tree_.Find(run_->program().pid());
  }

  void EndWithEsc() {
    run_->Press(Keys::Escape);
    EXPECT_EQ(run_->program().WaitForExit(), 0);
    EXPECT_EQ(run_->program().Errors(), "");
  }

  void ExpectClickedOnCanvas(const Image& drawing, Clicked button) {
    ExpectClicked([&] { return run_->CaptureCanvas(); }, run_->pen(), drawing, button);
  }

  std::unique_ptr<ProgramRun> run_;
  ProgramTree tree_;
};

// The frame's children come as a sighted user reads the window and as Tab
// moves: the canvas at the top, then "clear", then "play". Their places are
// the window's, relative to it also as screen places where the window
// system tells none.
TEST_P(EachBackendTest, TreeNamesRolesStatesActionsPlacesInReadingOrder) {
  StartAccessible();
  EXPECT_EQ(tree_.app->Name(), "Veskaro");
  EXPECT_EQ(tree_.app->Role(), "application");
  EXPECT_EQ(tree_.app->ChildCount(), 1);
  EXPECT_EQ(tree_.frame->Name(), layout::kTitle);
  EXPECT_EQ(tree_.frame->Role(), "frame");
  EXPECT_TRUE(tree_.frame->Has("active")) << Joined(tree_.frame->States());
  EXPECT_EQ(tree_.frame->Attributes(),
            (std::map<std::string, std::string>{{"toolkit", "Veskaro"},
                                                {"window-type", "normal"}}));
  EXPECT_EQ(tree_.play->Attributes(),
            (std::map<std::string, std::string>{{"toolkit", "Veskaro"}}));
  const Rect client = run_->ClientOnScreen();
  EXPECT_EQ(tree_.frame->ScreenExtents(), client);
  EXPECT_EQ(tree_.frame->WindowExtents(), (Rect{0, 0, client.width, client.height}));

  struct Expected {
    AccessibleObject* object;
    std::string name, role, actions;
    bool focusable, focused;
    Rect place;  // in the client area
  };
  // "clear" has the focus first: the later declared of equal tab stops.
  for (const Expected& e : std::vector<Expected>{
           {tree_.canvas.get(), "画板", "canvas", "", false, false, layout::kCanvas},
           {tree_.clear.get(), "clear", "push button", "click", true, true,
            layout::kClear},
           {tree_.play.get(), "play", "push button", "click", true, false,
            layout::kPlay}}) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.object->Name(), e.name);
    EXPECT_EQ(e.object->Role(), e.role);
    EXPECT_EQ(Joined(e.object->Actions()), e.actions);
    const std::vector<std::string> states = e.object->States();
    for (const char* s : {"enabled", "sensitive", "visible", "showing"}) {
      EXPECT_TRUE(e.object->Has(s)) << s << " missing from " << Joined(states);
    }
    EXPECT_EQ(e.object->Has("focusable"), e.focusable) << Joined(states);
    EXPECT_EQ(e.object->Has("focused"), e.focused) << Joined(states);
    EXPECT_EQ(e.object->WindowExtents(), e.place);
    EXPECT_EQ(e.object->ScreenExtents(), e.place.Moved({client.x, client.y}));
  }
  EXPECT_NE(MappedOf(run_->program().pid(), {"veskaro-accessible"}).size(), 0u);
  EndWithEsc();
}

TEST_P(EachBackendTest, ClickOnPlayReplaysAndOnClearWipes) {
  StartAccessible();
  run_->pen().Stroke(Zigzag());
  const Image drawn = run_->CaptureCanvas();
  ASSERT_TRUE(tree_.play->Do(0));
  ExpectClickedOnCanvas(drawn, Clicked::Play);
  ASSERT_TRUE(tree_.clear->Do(0));
  ExpectClickedOnCanvas(drawn, Clicked::Clear);
  EXPECT_FALSE(tree_.canvas->Do(0)) << "the canvas has no action";
  EndWithEsc();
}

// Every key reaches a screen reader's listener before the program acts on
// it, with the keysym as the modifiers make it and the name it is echoed by.
TEST_P(EachBackendTest, KeysReachAScreenReaderBeforeTheProgramActs) {
  StartAccessible();
  tree_.AwaitStartAnnounced();
  KeyListener listener;
  // Each key once the one before has acted: on Wayland each comes from a
  // keyboard of its own, which the compositor need not take in turn.
  const std::vector<AtspiClient::Seen> moves{{kFocused, "clear", 0},
                                             {kFocused, "play", 1},
                                             {kFocused, "play", 0},
                                             {kFocused, "clear", 1}};
  run_->Press(Keys::Tab);
  ASSERT_EQ(tree_.Events(kFocused, 2).size(), 2u) << "the program did not act on Tab";
  run_->Press(Keys::ShiftTab);
  EXPECT_EQ(tree_.Events(kFocused, moves.size()), moves)
      << "the program did not act on the keys";
  run_->Press(Keys::Space);
  ASSERT_TRUE(WaitUntil([&] {
    const std::vector<std::string> releases = listener.Heard("release");
    return !releases.empty() && releases.back() == Key(XK_space, "space");
  }));
  EndWithEsc();
  EXPECT_EQ(listener.Heard("press"), GetParam().presses);
  // The window goes with Esc's press; its release finds no window.
  EXPECT_EQ(listener.Heard("release"), GetParam().releases);
}

// A key that a listener consumes is the listener's alone; the others act.
TEST_P(EachBackendTest, AConsumedKeyIsNotActedOn) {
  StartAccessible();
  tree_.AwaitStartAnnounced();
  KeyListener listener({XK_space});
  run_->pen().Stroke(Zigzag());
  const Image drawn = run_->CaptureCanvas();
  run_->Press(Keys::Space);  // on "clear", which has the focus
  // The program hands each key on before it acts on it: once the release
  // is heard, both are in hand, ahead of any later input, also on Wayland,
  // where the keyboard and the pointer are clients of their own.
  ASSERT_TRUE(WaitUntil([&] { return !listener.Heard("release").empty(); }));
  ExpectClickedOnCanvas(drawn, Clicked::Nothing);
  EXPECT_EQ(listener.Heard("press"), std::vector<std::string>{Key(XK_space, "space")});
  run_->Press(Keys::Tab);
  EXPECT_EQ(
      tree_.Events(kFocused, 2),
      (std::vector<AtspiClient::Seen>{{kFocused, "clear", 0}, {kFocused, "play", 1}}));
  EndWithEsc();
}

// Once shut-down has begun the program announces nothing more: its frame is
// neither deactivated nor destroyed after the registry has let it go.
TEST_P(EachBackendTest, NothingIsAnnouncedOnceShutDownBegins) {
  Client().Listen(kDestroy);
  Client().Listen(kChildrenChanged);
  StartAccessible();
  tree_.AwaitStartAnnounced();
  EndWithEsc();
  // The registry tells of the departure after all that the program sent.
  const auto left = [&] {
    Client().Pump();
    for (const auto& r : Client().events()) {
      if (r.event.type.rfind(kChildrenChanged, 0) == 0 && r.application != tree_.bus)
        return true;
    }
    return false;
  };
  ASSERT_TRUE(WaitUntil(left)) << "the registry never said that the program left";
  std::vector<AtspiClient::Seen> fromProgram;
  for (const auto& r : Client().events()) {
    if (r.application == tree_.bus) fromProgram.push_back(r.event);
  }
  EXPECT_EQ(fromProgram, std::vector<AtspiClient::Seen>{});
}

TEST_P(EachBackendTest, WithAccessibilityOffNothingOfItIsLoaded) {
  SetAccessibilityEnabled(false);
  run_ = StartProgram(GetParam().backend, {});
  run_->pen().Fence();  // after the first paint, when it would have come
  EXPECT_EQ(Joined(MappedOf(run_->program().pid(), kStack)), "");
  EndWithEsc();
}

// A screen reader that runs turns it on even where the desktop's switch is off.
TEST_P(EachBackendTest, ScreenReaderAloneTurnsItOn) {
  SetAccessibilityEnabled(false);
  SetAccessibilityEnabled(true, /*screenReader=*/true);
  run_ = StartProgram(GetParam().backend, {});
  const AccessibleObject app = Client().WaitForApplication(run_->program().pid());
  EXPECT_EQ(app.Name(), "Veskaro");
  EndWithEsc();
}

// Tab held down moves the focus again and again, as the window system's
// key repeat has it.
TEST_P(EachBackendTest, TabHeldMovesTheFocusAgainAndAgain) {
  StartAccessible();
  tree_.AwaitStartAnnounced();
  // Longer than the repeat's delay (X's and sway's defaults: 660 and 600 ms)
  // by several of its intervals (40 ms).
  run_->HoldTab(std::chrono::milliseconds(1'000));
  const std::vector<AtspiClient::Seen> moves = tree_.Events(kFocused, 6);
  ASSERT_GE(moves.size(), 6u) << "Tab moved the focus only once";
  for (std::size_t i = 0; i < moves.size(); ++i) {
    SCOPED_TRACE(i);
    // Lost and gained by turns, from "clear" to "play" and back.
    const bool onPlay = i % 4 == 1 || i % 4 == 2;
    EXPECT_EQ(moves[i].source, onPlay ? "play" : "clear");
    EXPECT_EQ(moves[i].detail1, i % 2 == 0 ? 0 : 1);
  }
  EndWithEsc();
}

// X's keyboard presses Shift_L before Tab, which it then makes ISO_Left_Tab;
// wtype only sets the modifier, and its keymap gives Tab one level.
const BackendCase kBackends[] = {
    {"X11",
     Backend::X11,
     {Key(XK_Tab, "Tab"), Key(XK_Shift_L, "Shift_L"),
      Key(XK_ISO_Left_Tab, "ISO_Left_Tab", 1), Key(XK_space, "space"),
      Key(XK_Escape, "Escape")},
     {Key(XK_Tab, "Tab"), Key(XK_ISO_Left_Tab, "ISO_Left_Tab", 1),
      Key(XK_Shift_L, "Shift_L", 1), Key(XK_space, "space")}},
#ifdef VESKARO_E2E_WAYLAND
    {"Wayland",
     Backend::Wayland,
     {Key(XK_Tab, "Tab"), Key(XK_Tab, "Tab", 1), Key(XK_space, "space"),
      Key(XK_Escape, "Escape")},
     {Key(XK_Tab, "Tab"), Key(XK_Tab, "Tab", 1), Key(XK_space, "space")}},
#endif
};

INSTANTIATE_TEST_SUITE_P(Backends, EachBackendTest, ::testing::ValuesIn(kBackends),
                         [](const ::testing::TestParamInfo<BackendCase>& info) {
                           return std::string(info.param.name);
                         });

// The bus dies under the program: it draws, replays and closes as ever.
// Last, as the bus stays dead for the tests that a whole run of this file
// would run after it in the same session: parameterized suites come after
// the others, in the order of the file, and this one has one backend only.
class BusDiesTest : public EachBackendTest {};

TEST_P(BusDiesTest, ProgramGoesOnWhenTheAccessibilityBusDies) {
  StartAccessible(kBridgeLeaksKeys.environment);
  ASSERT_EQ(kill(AccessibilityBusProcess(), SIGKILL), 0);
  run_->pen().Stroke(Zigzag());
  const Image drawn = run_->CaptureCanvas();
  // Keys no longer reach anybody first, and act at once.
  run_->Press(Keys::Tab);
  run_->Press(Keys::Space);
  ExpectClickedOnCanvas(drawn, Clicked::Play);
  run_->Press(Keys::ShiftTab);
  run_->Press(Keys::Space);
  ExpectClickedOnCanvas(drawn, Clicked::Clear);
  EndWithEsc();
}

INSTANTIATE_TEST_SUITE_P(Backends, BusDiesTest, ::testing::Values(kBackends[0]),
                         [](const ::testing::TestParamInfo<BackendCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace veskaro::e2e

int main(int argc, char** argv) {
  veskaro::e2e::EnterPrivateSession(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
