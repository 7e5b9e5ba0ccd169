#include "app/platform_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veskaro {
namespace {

// A platform that only tells which backend made it.
class NamedPlatform final : public Platform {
 public:
  explicit NamedPlatform(int backend) : backend(backend) {}
  const int backend;

  bool CreateMainWindow(EventDispatcher&) override { return false; }
  void ProcessPendingNotifications() override {}
  void ShowMainWindow() override {}
  int RunEventLoop() override { return 0; }
  void ShowFatalBox(std::string_view, std::string_view) override {}
  void ReleaseWindowRecords() noexcept override {}
  void ReleaseResources() noexcept override {}
  [[noreturn]] void ExitProcess(int) override { std::abort(); }
  void DrawLine(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void ClearCanvas() override {}
  void SetTimerPeriod(std::int32_t) override {}
};

// Which factories ran, in order: each test starts it empty.
std::vector<int>& Tried() {
  static std::vector<int> tried;
  return tried;
}

template <int Backend, bool Starts>
PlatformStart Fake() {
  Tried().push_back(Backend);
  if (!Starts) return {nullptr, "backend " + std::to_string(Backend) + " is down\n"};
  return {std::make_unique<NamedPlatform>(Backend), {}};
}

TEST(ChoosePlatformTest, FirstThatStartsWinsAndLaterOnesAreNotTried) {
  struct Case {
    const char* name;
    std::vector<PlatformFactory> backends;
    int chosen;  // -1: none
    std::vector<int> tried;
  };
  const Case cases[] = {
      {"the first starts", {Fake<1, true>, Fake<2, true>}, 1, {1}},
      {"the first is down", {Fake<1, false>, Fake<2, true>, Fake<3, true>}, 2, {1, 2}},
      {"only the last starts",
       {Fake<1, false>, Fake<2, false>, Fake<3, true>},
       3,
       {1, 2, 3}},
  };
  for (const Case& c : cases) {
    Tried().clear();
    const PlatformStart start = ChoosePlatform(c.backends);
    ASSERT_NE(start.platform, nullptr) << c.name;
    EXPECT_EQ(static_cast<NamedPlatform&>(*start.platform).backend, c.chosen) << c.name;
    EXPECT_EQ(Tried(), c.tried) << c.name;
    // A backend that could not start is no error once another has.
    EXPECT_EQ(start.failure, "") << c.name;
  }
}

TEST(ChoosePlatformTest, NoneStartsGivesEveryReasonInOrder) {
  Tried().clear();
  const std::vector<PlatformFactory> backends{Fake<1, false>, Fake<2, false>};
  const PlatformStart start = ChoosePlatform(backends);
  EXPECT_EQ(start.platform, nullptr);
  EXPECT_EQ(start.failure, "backend 1 is down\nbackend 2 is down\n");
  EXPECT_EQ(Tried(), (std::vector<int>{1, 2}));
}

TEST(ChoosePlatformTest, NoBackendBuiltInIsAFailureWithAReason) {
  const PlatformStart start = ChoosePlatform({});
  EXPECT_EQ(start.platform, nullptr);
  EXPECT_NE(start.failure, "");
}

bool Present(std::string&) { return true; }
bool Absent(std::string&) { return false; }
bool AbsentSayingWhy(std::string& absence) {
  absence = "no server where the variable points\n";
  return false;
}

// The environment variable picks one backend by name, or leaves the choice
// to the backends whose server is present; a name that is not built in
// starts none.
TEST(ChooseNamedPlatformTest, ForcedNameAloneElseThosePresent) {
  const NamedBackend backends[] = {{"x11", Fake<1, true>},
                                   {"wayland", Fake<2, true>, Absent},
                                   {"other", Fake<3, false>, Present}};
  struct Case {
    const char* name;
    const char* forced;
    int chosen;  // -1: none
    std::vector<int> tried;
  };
  const Case cases[] = {
      {"unset: the unforced in order", nullptr, 1, {1}},
      {"empty: as unset", "", 1, {1}},
      {"forced to one tried unforced", "x11", 1, {1}},
      {"forced to one whose server is absent", "wayland", 2, {2}},
      {"forced to one that is down: no other is tried", "other", -1, {3}},
      {"a name is matched exactly", "X11", -1, {}},
      {"a name not built in", "quartz", -1, {}},
  };
  for (const Case& c : cases) {
    Tried().clear();
    const PlatformStart start = ChooseNamedPlatform(backends, c.forced);
    if (c.chosen < 0) {
      EXPECT_EQ(start.platform, nullptr) << c.name;
    } else {
      ASSERT_NE(start.platform, nullptr) << c.name;
      EXPECT_EQ(static_cast<NamedPlatform&>(*start.platform).backend, c.chosen) << c.name;
    }
    EXPECT_EQ(Tried(), c.tried) << c.name;
  }
}

// Unforced, a compositor that is there comes before X11, and one that is
// there but will not do gives way to X11 without a word.
TEST(ChooseNamedPlatformTest, PresentServerFirstElseTheNext) {
  struct Case {
    const char* name;
    PlatformFactory wayland;
    bool (*present)(std::string&);
    int chosen;
    std::vector<int> tried;
  };
  const Case cases[] = {
      {"present and starts", Fake<2, true>, Present, 2, {2}},
      {"absent: not even tried", Fake<2, true>, Absent, 1, {1}},
      {"present but refuses", Fake<2, false>, Present, 1, {2, 1}},
      {"absent with a reason: not tried, and silent",
       Fake<2, true>,
       AbsentSayingWhy,
       1,
       {1}},
  };
  for (const Case& c : cases) {
    Tried().clear();
    const NamedBackend backends[] = {{"wayland", c.wayland, c.present},
                                     {"x11", Fake<1, true>}};
    const PlatformStart start = ChooseNamedPlatform(backends, nullptr);
    ASSERT_NE(start.platform, nullptr) << c.name;
    EXPECT_EQ(static_cast<NamedPlatform&>(*start.platform).backend, c.chosen) << c.name;
    EXPECT_EQ(Tried(), c.tried) << c.name;
    EXPECT_EQ(start.failure, "") << c.name;
  }
}

// When nothing starts, the reasons come in the order the backends were
// looked at, an absent server's where it stands, and a silent absence adds
// nothing.
TEST(ChooseNamedPlatformTest, NoneStartsGivesAbsencesAndFailuresInOrder) {
  struct Case {
    const char* name;
    bool (*present)(std::string&);
    PlatformFactory wayland;
    std::string failure;
    std::vector<int> tried;
  };
  const Case cases[] = {
      {"absent, saying why",
       AbsentSayingWhy,
       Fake<2, true>,
       "no server where the variable points\nbackend 1 is down\n",
       {1}},
      {"absent, silently", Absent, Fake<2, true>, "backend 1 is down\n", {1}},
      {"present but refuses",
       Present,
       Fake<2, false>,
       "backend 2 is down\nbackend 1 is down\n",
       {2, 1}},
  };
  for (const Case& c : cases) {
    Tried().clear();
    const NamedBackend backends[] = {{"wayland", c.wayland, c.present},
                                     {"x11", Fake<1, false>}};
    const PlatformStart start = ChooseNamedPlatform(backends, nullptr);
    EXPECT_EQ(start.platform, nullptr) << c.name;
    EXPECT_EQ(start.failure, c.failure) << c.name;
    EXPECT_EQ(Tried(), c.tried) << c.name;
  }
}

// Without a backend that is always tried (a build without X11) and no
// server present, each is tried all the same, so that the user reads why
// none started rather than that none is built in.
TEST(ChooseNamedPlatformTest, NoServerPresentTriesEveryOneForItsReason) {
  const NamedBackend backends[] = {{"wayland", Fake<2, false>, Absent},
                                   {"other", Fake<3, false>, Absent}};
  Tried().clear();
  const PlatformStart start = ChooseNamedPlatform(backends, nullptr);
  EXPECT_EQ(start.platform, nullptr);
  EXPECT_EQ(start.failure, "backend 2 is down\nbackend 3 is down\n");
  EXPECT_EQ(Tried(), (std::vector<int>{2, 3}));
}

TEST(ChooseNamedPlatformTest, UnknownNameSaysWhichNamesThereAre) {
  const NamedBackend backends[] = {{"x11", Fake<1, true>}, {"wayland", Fake<2, true>}};
  const PlatformStart start = ChooseNamedPlatform(backends, "quartz");
  EXPECT_EQ(start.failure,
            "veskaro: VESKARO_BACKEND=\"quartz\" names no backend built in (x11, "
            "wayland)\n");
}

TEST(ChooseNamedPlatformTest, ForcedBackendThatIsDownGivesItsOwnReason) {
  const NamedBackend backends[] = {{"x11", Fake<1, true>}, {"wayland", Fake<2, false>}};
  EXPECT_EQ(ChooseNamedPlatform(backends, "wayland").failure, "backend 2 is down\n");
}

}  // namespace
}  // namespace veskaro
