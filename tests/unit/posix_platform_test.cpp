// The platform core that X11 and Wayland share, over a fake backend: what
// goes in which order when the window goes, the screen port and the tick
// while there is a window, the accessibility asked once after the first
// picture, and the earliest time the loop must wake for.
#include "ui/posix/posix_platform.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fakes.h"

namespace veskaro {
namespace {

using Log = std::vector<std::string>;
constexpr std::int64_t kMs = 1'000'000;

class FakeCanvas final : public CanvasPort {
 public:
  explicit FakeCanvas(Log& log) : log_(log) {}
  void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                std::int32_t y2) override {
    log_.push_back("line " + std::to_string(x1) + "," + std::to_string(y1) + "-" +
                   std::to_string(x2) + "," + std::to_string(y2));
  }
  void Clear() override { log_.push_back("clear"); }

 private:
  Log& log_;
};

// A backend whose form is a logging canvas and whose clock the test sets.
class FakeBackend final : public PosixPlatform {
 public:
  explicit FakeBackend(Log& log) : log_(log) {}
  ~FakeBackend() override { ReleaseResources(); }

  void ProcessPendingNotifications() override {}
  void ShowMainWindow() override {}
  int RunEventLoop() override { return 0; }
  void Show() override {}

  using PosixPlatform::Close;
  using PosixPlatform::schedule;

  bool formCanBeMade = true;
  bool pictureShown = false;  // noted at the next Settle
  std::int64_t now = 0;
  std::int64_t backendDue = -1;

 private:
  bool MakeForm(EventDispatcher& /*events*/) override {
    log_.push_back("make form");
    if (formCanBeMade) canvas_.emplace(log_);
    return formCanBeMade;
  }
  void DropForm() noexcept override {
    log_.push_back("drop form");
    canvas_.reset();
  }
  CanvasPort* canvas() noexcept override { return canvas_ ? &*canvas_ : nullptr; }
  void DropConnection() noexcept override { log_.push_back("drop connection"); }
  void RunFatalBox(std::string_view caption, std::string_view text) override {
    log_.push_back("box " + std::string(caption) + ": " + std::string(text));
  }
  void SettleBackend() override {
    log_.push_back("settle");
    if (pictureShown) NoteFirstPicture();
  }
  std::int64_t BackendDueIn(std::int64_t /*now*/) override { return backendDue; }
  void AddBackendWaits(std::vector<pollfd>& fds) override {
    fds.push_back({7, POLLIN, 0});
  }
  std::unique_ptr<accessible::AccessibleWindow> WantedAccessibleWindow() override {
    log_.push_back("ask the desktop");
    return nullptr;
  }
  void DetachAccessibility() noexcept override { log_.push_back("detach accessibility"); }
  std::int64_t Now() const override { return now; }

  Log& log_;
  std::optional<FakeCanvas> canvas_;
};

// The recorder hears the window go with "play", which clears the canvas and
// starts 时钟1, and each tick with a press, which draws a dot: the log shows
// whether the canvas was still there, the schedule whether the timer was
// stopped after.
constexpr EventBinding kBindings[] = {
    {ControlId::MainWindow, Event::WillBeDestroyed, Handler::OnPlayClicked},
    {ControlId::Clock1, Event::Tick, Handler::OnCanvasLeftDown},
};

class PosixPlatformTest : public ::testing::Test {
 protected:
  PosixPlatformTest() {
    events.Attach(recorder);
    recorder.OnWindowCreated();  // as the lifecycle raises it: ready to draw
  }
  ~PosixPlatformTest() override { platform.ReleaseResources(); }

  Log Take() { return std::exchange(log, {}); }

  Log log;
  testing::CountingHeap heap;
  testing::ThrowingReporter reporter;
  Memory memory{heap, reporter};
  FakeBackend platform{log};
  EventDispatcher events{kBindings};
  Recorder recorder{platform, memory};
};

TEST_F(PosixPlatformTest, TheWindowGoesAfterTheRecorderHearsItAndBeforeTheConnection) {
  ASSERT_TRUE(platform.CreateMainWindow(events));
  EXPECT_EQ(Take(), (Log{"make form"}));
  platform.ReleaseWindowRecords();
  EXPECT_EQ(Take(), (Log{"detach accessibility", "clear", "drop form"}))
      << "the recorder hears the window go while its canvas is there";
  EXPECT_FALSE(platform.schedule().running())
      << "时钟1 stops after the recorder's last word, which started it";
  platform.ReleaseWindowRecords();
  platform.Settle();
  EXPECT_EQ(Take(), Log{}) << "a window goes once";
  platform.ReleaseResources();
  EXPECT_EQ(Take(), (Log{"drop connection"}));
}

TEST_F(PosixPlatformTest, AWindowThatCouldNotBeMadeIsNeverReleased) {
  platform.formCanBeMade = false;
  EXPECT_FALSE(platform.CreateMainWindow(events));
  platform.ReleaseResources();
  EXPECT_EQ(Take(), (Log{"make form", "drop connection"}));
}

TEST_F(PosixPlatformTest, ClosingReleasesTheWindowAndFinishesTheLoop) {
  ASSERT_TRUE(platform.CreateMainWindow(events));
  EXPECT_FALSE(platform.Finished());
  platform.Close();
  EXPECT_TRUE(platform.Finished());
  EXPECT_EQ(Take(), (Log{"make form", "detach accessibility", "clear", "drop form"}));
}

// The screen port and the tick reach the canvas and the recorder only
// while there is a window.
TEST_F(PosixPlatformTest, TheScreenPortAndTheTickReachTheWindowWhileItIsThere) {
  const auto use = [this] {
    platform.DrawLine(1, 2, 3, 4);
    platform.ClearCanvas();
    platform.Tick();
    return Take();
  };
  EXPECT_EQ(use(), Log{}) << "before the window";
  ASSERT_TRUE(platform.CreateMainWindow(events));
  Take();
  EXPECT_EQ(use(), (Log{"line 1,2-3,4", "clear", "line 0,0-0,0"}));
  platform.ReleaseWindowRecords();
  Take();
  EXPECT_EQ(use(), Log{}) << "after the window";
}

TEST_F(PosixPlatformTest, TheTimerRunsTheSchedulesTheLoopWaitsOn) {
  ASSERT_TRUE(platform.CreateMainWindow(events));
  EXPECT_FALSE(platform.schedule().running());
  platform.SetTimerPeriod(15);
  EXPECT_TRUE(platform.schedule().running());
  platform.SetTimerPeriod(0);
  EXPECT_FALSE(platform.schedule().running());
}

// The desktop is asked once, 100 ms after the first picture, and only
// after the backend has settled.
TEST_F(PosixPlatformTest, TheDesktopIsAskedOnceATenthOfASecondAfterTheFirstPicture) {
  platform.Settle();
  EXPECT_EQ(Take(), Log{}) << "no window, nothing to settle";
  ASSERT_TRUE(platform.CreateMainWindow(events));
  Take();
  platform.now = 10'000 * kMs;
  platform.Settle();
  EXPECT_EQ(Take(), (Log{"settle"})) << "no picture yet, however late";
  platform.pictureShown = true;
  struct Step {
    std::int64_t now;
    Log log;
  };
  const Step steps[] = {
      {20'000 * kMs, {"settle"}},
      {20'099 * kMs, {"settle"}},
      {20'100 * kMs, {"settle", "ask the desktop"}},
      {20'200 * kMs, {"settle"}},
      {90'000 * kMs, {"settle"}},
  };
  for (const Step& s : steps) {
    platform.now = s.now;
    platform.Settle();
    EXPECT_EQ(Take(), s.log) << s.now;
  }
}

TEST_F(PosixPlatformTest, APictureNotedLongBeforeTheSettleIsAskedAfterIt) {
  ASSERT_TRUE(platform.CreateMainWindow(events));
  platform.pictureShown = true;
  platform.Settle();
  platform.now = 500 * kMs;
  Take();
  platform.Settle();
  EXPECT_EQ(Take(), (Log{"settle", "ask the desktop"}));
}

// The loop's wait ends at the soonest of its own limit, the accessibility's
// start and the backend's own wake-up.
TEST_F(PosixPlatformTest, TheLoopWakesForTheEarliestDueTime) {
  struct Case {
    const char* name;
    std::int64_t limit;  // the loop's own, -1 for none
    std::int64_t backendDue;
    bool painted;  // the first picture at 0
    std::int64_t now;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"nothing due", -1, -1, false, 0, -1},
      {"the backend alone", -1, 5 * kMs, false, 0, 5 * kMs},
      {"the backend's at once", -1, 0, false, 0, 0},
      {"the loop's sooner", 3 * kMs, 5 * kMs, false, 0, 3 * kMs},
      {"the backend's sooner", 8 * kMs, 5 * kMs, false, 0, 5 * kMs},
      {"the loop's at once", 0, 5 * kMs, false, 0, 0},
      {"the start alone", -1, -1, true, 30 * kMs, 70 * kMs},
      {"the backend before the start", -1, 50 * kMs, true, 30 * kMs, 50 * kMs},
      {"the loop before the start", 20 * kMs, -1, true, 30 * kMs, 20 * kMs},
      {"the start overdue", 9 * kMs, 5 * kMs, true, 150 * kMs, 0},
  };
  for (const Case& c : cases) {
    Log log;
    FakeBackend backend(log);
    ASSERT_TRUE(backend.CreateMainWindow(events));
    backend.pictureShown = c.painted;
    backend.Settle();
    backend.now = c.now;
    backend.backendDue = c.backendDue;
    std::vector<pollfd> fds{{3, POLLIN, 0}};
    std::int64_t limit = c.limit;
    backend.AddWaits(fds, limit);
    EXPECT_EQ(limit, c.expected) << c.name;
    ASSERT_EQ(fds.size(), 2u) << c.name;
    EXPECT_EQ(fds[0].fd, 3) << c.name << ": the loop's own descriptor stays first";
    EXPECT_EQ(fds[1].fd, 7) << c.name;
  }
}

TEST(EarliestDueTest, TheSoonestTimeOrNone) {
  struct Case {
    const char* dues;
    std::int64_t earliest;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"none", EarliestDue({}), -1},          {"-1", EarliestDue({-1}), -1},
      {"-1 -1", EarliestDue({-1, -1}), -1},   {"5", EarliestDue({5}), 5},
      {"5 3", EarliestDue({5, 3}), 3},        {"-1 3", EarliestDue({-1, 3}), 3},
      {"3 -1", EarliestDue({3, -1}), 3},      {"0 5", EarliestDue({0, 5}), 0},
      {"7 -1 2", EarliestDue({7, -1, 2}), 2}, {"5 5", EarliestDue({5, 5}), 5},
  };
  for (const Case& c : cases) EXPECT_EQ(c.earliest, c.expected) << c.dues;
}

TEST_F(PosixPlatformTest, TheFatalTextGoesToTheErrorOutputAsTheBoxComes) {
  ::testing::internal::CaptureStderr();
  platform.ShowFatalBox("错误", "运行时出错!\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "运行时出错!\n");
  EXPECT_EQ(Take(), (Log{"box 错误: 运行时出错!\n"}));
}

}  // namespace
}  // namespace veskaro
