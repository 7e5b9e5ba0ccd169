// The program as assistive technologies see it over AT-SPI, in a private
// desktop session with its accessibility bus: the tree, the buttons' click
// action, focus and activation events, and a program that goes on whatever
// the clients or the bus do.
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

  // The keys heard so far as "KEYSYM TEXT", the presses or the releases.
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

std::string Key(KeySym key, const std::string& text) {
  return KeyListener::Hex(key) + " " + text;
}

class AccessibleTest : public ProgramTest {
 protected:
  static AtspiClient& client() {
    static AtspiClient* client = new AtspiClient;  // one per process, as AT-SPI wants
    return *client;
  }

  // Listens first, so that the events of the start are seen too.
  void StartAccessible(const SessionOptions& options = {}) {
    SetAccessibilityEnabled(true);
    client().Listen(kFocused);
    client().Listen(kActivate);
    client().Listen(kDeactivate);
    Start(options);
    app_ = std::make_unique<AccessibleObject>(
        client().WaitForApplication(session().program().pid()));
    bus_ = app_->BusName();
    ASSERT_NE(bus_, "");
    frame_ = std::make_unique<AccessibleObject>(*app_->Child(0));
    const std::vector<AccessibleObject> children = frame_->Children();
    ASSERT_EQ(children.size(), 3u);
    canvas_ = std::make_unique<AccessibleObject>(children[0]);
    clear_ = std::make_unique<AccessibleObject>(children[1]);
    play_ = std::make_unique<AccessibleObject>(children[2]);
  }

  // This program's events of one type, in order, once `count` of them came
  // (or, with no count, as they are now).
  std::vector<AtspiClient::Seen> Events(const std::string& type, std::size_t count = 0) {
    std::vector<AtspiClient::Seen> of;
    WaitUntil([&] {
      client().Pump();
      of.clear();
      for (const auto& r : client().events()) {
        if (r.event.type.rfind(type, 0) == 0 && r.application == bus_) {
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
    client().ForgetEvents();
  }

  void EndWithEsc() {
    session().input().Tap(XK_Escape);
    EXPECT_EQ(session().program().WaitForExit(), 0);
    EXPECT_EQ(session().program().Errors(), "");
  }

  std::unique_ptr<AccessibleObject> app_, frame_, play_, clear_, canvas_;
  std::string bus_;  // where the program answers
};

std::string Joined(const std::vector<std::string>& items) {
  std::string s;
  for (const std::string& i : items) s += (s.empty() ? "" : ",") + i;
  return s;
}

// The frame's children come as a sighted user reads the window and as Tab
// moves: the canvas at the top, then "clear", then "play".
TEST_F(AccessibleTest, TreeNamesRolesStatesActionsInReadingOrder) {
  StartAccessible();
  EXPECT_EQ(app_->Name(), "Veskaro");
  EXPECT_EQ(app_->Role(), "application");
  EXPECT_EQ(app_->ChildCount(), 1);
  EXPECT_EQ(frame_->Name(), layout::kTitle);
  EXPECT_EQ(frame_->Role(), "frame");
  EXPECT_TRUE(frame_->Has("active")) << Joined(frame_->States());
  EXPECT_EQ(frame_->Attributes(),
            (std::map<std::string, std::string>{{"toolkit", "Veskaro"},
                                                {"window-type", "normal"}}));
  EXPECT_EQ(play_->Attributes(),
            (std::map<std::string, std::string>{{"toolkit", "Veskaro"}}));

  struct Expected {
    AccessibleObject* object;
    std::string name, role, actions;
    bool focusable, focused;
  };
  // "clear" has the focus first: the later declared of equal tab stops.
  for (const Expected& e : std::vector<Expected>{
           {canvas_.get(), "画板", "canvas", "", false, false},
           {clear_.get(), "clear", "push button", "click", true, true},
           {play_.get(), "play", "push button", "click", true, false}}) {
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
  }
  EXPECT_NE(MappedOf(session().program().pid(), {"veskaro-accessible"}).size(), 0u);
  EndWithEsc();
}

// Children that are not there are refused, and the program answers on.
TEST_F(AccessibleTest, ChildrenThatDoNotExistAreRefused) {
  StartAccessible();
  EXPECT_FALSE(frame_->Child(3).has_value());
  EXPECT_FALSE(frame_->Child(-1).has_value());
  EXPECT_FALSE(frame_->Child(1'000'000).has_value());
  EXPECT_FALSE(play_->Child(0).has_value());
  EXPECT_FALSE(app_->Child(1).has_value());
  for (int i = 0; i < 50; ++i) {
    CallAndVanish(bus_, frame_->Path(), "org.a11y.atspi.Accessible.GetChildAtIndex",
                  "int32:" + std::to_string(7 + i));
  }
  EXPECT_EQ(clear_->Name(), "clear");
  EndWithEsc();
}

// Extents are the windows' real places on the screen, and follow a move.
TEST_F(AccessibleTest, ExtentsAreTheWindowsPlacesAndFollowAMove) {
  StartAccessible();
  Session& s = session();
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    const Rect client = s.ClientOnScreen();
    EXPECT_EQ(frame_->ScreenExtents(), client);
    EXPECT_EQ(play_->ScreenExtents(), layout::kPlay.Moved(s.FromClient({0, 0})));
    EXPECT_EQ(clear_->ScreenExtents(), layout::kClear.Moved(s.FromClient({0, 0})));
    EXPECT_EQ(canvas_->ScreenExtents(), s.CanvasOnScreen());
    EXPECT_EQ(play_->WindowExtents(), layout::kPlay);
    EXPECT_EQ(frame_->WindowExtents(), (Rect{0, 0, client.width, client.height}));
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

enum class Target { Play, Clear };

TEST_F(AccessibleTest, ClickOnPlayReplaysAndOnClearWipes) {
  StartAccessible();
  pen().Stroke(Zigzag());
  const Image drawn = session().CaptureCanvas();
  ASSERT_TRUE(play_->Do(0));
  ExpectClicked(session(), pen(), drawn, Clicked::Play);
  ASSERT_TRUE(clear_->Do(0));
  ExpectClicked(session(), pen(), drawn, Clicked::Clear);
  EXPECT_FALSE(canvas_->Do(0)) << "the canvas has no action";
  EndWithEsc();
}

// A click during a replay starts it over, as a mouse click would; a burst,
// and clients that leave before the answer, change nothing more.
TEST_F(AccessibleTest, ClicksDuringReplayInABurstAndFromVanishingClients) {
  StartAccessible();
  pen().Stroke(Zigzag());
  const Image drawn = session().CaptureCanvas();
  ASSERT_TRUE(play_->Do(0));
  ASSERT_TRUE(
      WaitUntil([&] { return session().CaptureCanvas().Differences(drawn) > 0; }));
  int accepted = 0;
  for (int i = 0; i < 2'000; ++i) accepted += play_->Do(0);
  EXPECT_EQ(accepted, 2'000);
  for (int i = 0; i < 50; ++i) CallAndVanish(bus_, play_->Path(), kDoAction, "int32:0");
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
  EXPECT_EQ(Events(kActivate, 1).size(), 1u);
  EXPECT_EQ(Events(kFocused, 1),
            (std::vector<AtspiClient::Seen>{{kFocused, "clear", 1}}));
  client().ForgetEvents();

  s.input().Tap(XK_Tab);
  s.input().Tap(XK_Tab, {XK_Shift_L});
  s.ClickAt(layout::Centre(layout::kPlay));
  const std::vector<AtspiClient::Seen> moves{
      {kFocused, "clear", 0}, {kFocused, "play", 1},   // Tab
      {kFocused, "play", 0},  {kFocused, "clear", 1},  // Shift+Tab
      {kFocused, "clear", 0}, {kFocused, "play", 1}};  // a click on play
  EXPECT_EQ(Events(kFocused, moves.size()), moves);
  EXPECT_TRUE(play_->Has("focused"));
  EXPECT_FALSE(clear_->Has("focused"));
  client().ForgetEvents();

  // Away and back: the focus leaves with the window and comes back to play.
  XSetInputFocus(s.x().get(), PointerRoot, RevertToPointerRoot, CurrentTime);
  s.x().Sync();
  EXPECT_EQ(Events(kDeactivate, 1).size(), 1u);
  EXPECT_FALSE(frame_->Has("active"));
  XSetInputFocus(s.x().get(), s.mainWindow(), RevertToParent, CurrentTime);
  s.x().Sync();
  EXPECT_EQ(Events(kActivate, 1).size(), 1u);
  EXPECT_EQ(Events(kFocused, 2), (std::vector<AtspiClient::Seen>{{kFocused, "play", 0},
                                                                 {kFocused, "play", 1}}));
  EXPECT_TRUE(frame_->Has("active"));
  EndWithEsc();
}

// Behind the fatal box the program takes no call: the clicks asked for, and
// a question asked after them, stay unanswered until the box ends it.
TEST_F(AccessibleTest, NothingIsRaisedWhileTheFatalBoxIsUp) {
  StartAccessible(
      {.build = Build::Faults, .environment = {{"VESKARO_FAIL_ALLOCATION", "3"}}});
  Session& s = session();
  pen().Stroke({{50, 30}});
  ASSERT_TRUE(clear_->Do(0));
  ASSERT_TRUE(WaitUntil([&] { return s.CaptureCanvas().All(kWhite); }));
  ExpectEnd(layout::kFatalExitCode,
            layout::FatalText(layout::AllocationMessage(
                kInitialCapacity * static_cast<int>(sizeof(Segment)))));
  pen().Stroke({{100, 30}});  // the first segment after a clear finds no storage
  const Window box = s.WaitForWindowTitled(layout::kFatalCaption);
  const Image behind = s.CaptureCanvas();
  // The start's announcements first, so that any later one would show.
  ASSERT_EQ(Events(kFocused, 1).size(), 1u);
  ASSERT_EQ(Events(kActivate, 1).size(), 1u);
  client().ForgetEvents();
  for (int i = 0; i < 20; ++i) {
    CallAndVanish(bus_, play_->Path(), kDoAction, "int32:0");
    CallAndVanish(bus_, clear_->Path(), kDoAction, "int32:0");
  }
  // Asked last, answered never: the calls before it were not taken either.
  EXPECT_EQ(play_->Name(), "") << "the program answered behind its box";
  const Rect boxOnCanvas = RootRect(s.x(), box)->Moved(Point{} - s.FromCanvas({0, 0}));
  const Image after = s.CaptureCanvas();
  EXPECT_EQ(after.Differences(behind) - after.Differences(behind, boxOnCanvas), 0)
      << "the canvas changed behind the box";
  for (const char* type : {kFocused, kActivate, kDeactivate}) {
    EXPECT_EQ(Events(type).size(), 0u) << type;
  }
  s.input().Tap(XK_Return);
}

TEST_F(AccessibleTest, WithAccessibilityOffNothingOfItIsLoaded) {
  SetAccessibilityEnabled(false);
  Start();
  pen().Fence();  // long after the first paint, when it would have come
  EXPECT_EQ(Joined(MappedOf(session().program().pid(), kStack)), "");
  EndWithEsc();
}

// A screen reader that runs turns it on even where the desktop's switch is off.
TEST_F(AccessibleTest, ScreenReaderAloneTurnsItOn) {
  SetAccessibilityEnabled(false);
  SetAccessibilityEnabled(true, /*screenReader=*/true);
  Start();
  const AccessibleObject app = client().WaitForApplication(session().program().pid());
  EXPECT_EQ(app.Name(), "Veskaro");
  EndWithEsc();
}

// Every key reaches a screen reader's listener before the program acts on
// it, with the keysym as the modifiers make it and the name it is echoed by.
TEST_F(AccessibleTest, KeysReachAScreenReaderBeforeTheProgramActs) {
  StartAccessible();
  AwaitStartAnnounced();
  KeyListener listener;
  Session& s = session();
  s.input().Tap(XK_Tab);
  s.input().Tap(XK_Tab, {XK_Shift_L});
  s.input().Tap(XK_space);
  const std::vector<AtspiClient::Seen> moves{{kFocused, "clear", 0},
                                             {kFocused, "play", 1},
                                             {kFocused, "play", 0},
                                             {kFocused, "clear", 1}};
  EXPECT_EQ(Events(kFocused, moves.size()), moves)
      << "the program did not act on the keys";
  EndWithEsc();
  EXPECT_EQ(listener.Heard("press"),
            (std::vector<std::string>{Key(XK_Tab, "Tab"), Key(XK_Shift_L, "Shift_L"),
                                      Key(XK_ISO_Left_Tab, "ISO_Left_Tab"),
                                      Key(XK_space, "space"), Key(XK_Escape, "Escape")}));
  // The window goes with Esc's press; its release finds no window.
  EXPECT_EQ(
      listener.Heard("release"),
      (std::vector<std::string>{Key(XK_Tab, "Tab"), Key(XK_ISO_Left_Tab, "ISO_Left_Tab"),
                                Key(XK_Shift_L, "Shift_L"), Key(XK_space, "space")}));
}

// A key that a listener consumes is the listener's alone; the others act.
TEST_F(AccessibleTest, AConsumedKeyIsNotActedOn) {
  StartAccessible();
  AwaitStartAnnounced();
  KeyListener listener({XK_space});
  Session& s = session();
  pen().Stroke(Zigzag());
  const Image drawn = s.CaptureCanvas();
  s.input().Tap(XK_space);  // on "clear", which has the focus
  ExpectClicked(s, pen(), drawn, Clicked::Nothing);
  EXPECT_EQ(listener.Heard("press"), std::vector<std::string>{Key(XK_space, "space")});
  s.input().Tap(XK_Tab);
  EXPECT_EQ(Events(kFocused, 2), (std::vector<AtspiClient::Seen>{{kFocused, "clear", 0},
                                                                 {kFocused, "play", 1}}));
  EndWithEsc();
}

// A listener that never answers holds a key only as long as the registry
// waits for it; the program then acts on it as if nobody had consumed it.
TEST_F(AccessibleTest, AListenerThatNeverAnswersLosesNoKey) {
  StartAccessible();
  KeyListener listener({XK_space});
  Session& s = session();
  pen().Stroke(Zigzag());
  listener.Stop();
  s.input().Tap(XK_space);  // on "clear", which has the focus
  // The press and the release each wait for the registry to give up.
  EXPECT_TRUE(WaitUntil([&] { return s.CaptureCanvas().All(kWhite); }, 3 * kPatience))
      << "the key was lost";
  EndWithEsc();
}

// Once shut-down has begun the program announces nothing more: its frame is
// neither deactivated nor destroyed after the registry has let it go.
TEST_F(AccessibleTest, NothingIsAnnouncedOnceShutDownBegins) {
  client().Listen(kDestroy);
  client().Listen(kChildrenChanged);
  StartAccessible();
  AwaitStartAnnounced();
  EndWithEsc();
  // The registry tells of the departure after all that the program sent.
  const auto left = [&] {
    client().Pump();
    for (const auto& r : client().events()) {
      if (r.event.type.rfind(kChildrenChanged, 0) == 0 && r.application != bus_)
        return true;
    }
    return false;
  };
  ASSERT_TRUE(WaitUntil(left)) << "the registry never said that the program left";
  std::vector<AtspiClient::Seen> fromProgram;
  for (const auto& r : client().events()) {
    if (r.application == bus_) fromProgram.push_back(r.event);
  }
  EXPECT_EQ(fromProgram, std::vector<AtspiClient::Seen>{});
}

// The bus dies under the program: it draws, replays and closes as ever.
// Last, as the bus stays dead for the tests that a whole run of this file
// would run after it in the same session.
TEST_F(AccessibleTest, ProgramGoesOnWhenTheAccessibilityBusDies) {
  StartAccessible();
  ASSERT_EQ(kill(AccessibilityBusProcess(), SIGKILL), 0);
  pen().Stroke(Zigzag());
  const Image drawn = session().CaptureCanvas();
  session().ClickAt(layout::Centre(layout::kPlay));
  ExpectClicked(session(), pen(), drawn, Clicked::Play);
  // Keys no longer reach anybody first, and act at once.
  session().input().Tap(XK_Tab);
  session().input().Tap(XK_space);
  ExpectClicked(session(), pen(), drawn, Clicked::Clear);
  EndWithEsc();
}

}  // namespace
}  // namespace veskaro::e2e

int main(int argc, char** argv) {
  veskaro::e2e::EnterPrivateSession(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
