// Which backend the Linux program starts: the compositor that is there,
// X11 when there is none or it lacks what the program needs, and the one
// VESKARO_BACKEND forces.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/e2e/harness/named_case.h"
#include "tests/e2e/wayland/bare_compositor.h"
#include "tests/e2e/wayland/false_compositor.h"
#include "tests/e2e/wayland/wayland_fixture.h"
#include "tests/support/session.h"
#include "tests/support/temp_dir.h"

namespace veskaro::e2e {
namespace {

#ifdef VESKARO_E2E_X11
const std::string kNoXMessage =
    std::string("veskaro: cannot open the X display \"") + kNoX + "\"; is DISPLAY set?\n";
#endif

bool WindowOn(const SwaySession& sway) {
  return sway.Command("[app_id=\"^veskaro$\"] nop");
}

// Unforced, the program opens its window on the compositor wherever
// libwayland would find it.
TEST(WaylandChoiceTest, UnforcedTakesTheCompositorThatIsThere) {
  SwaySession sway;
  // A runtime folder of its own whose wayland-0 is sway's socket.
  const TempDir runtime;
  std::filesystem::create_symlink(
      std::filesystem::path(sway.ClientEnvironment().at("XDG_RUNTIME_DIR").value()) /
          sway.socketName(),
      runtime.path() / "wayland-0");
  struct Case {
    const char* name;
    Environment environment;
  };
  Environment named = sway.ClientEnvironment();
  Environment emptyForced = named;
  emptyForced["VESKARO_BACKEND"] = "";
  const Case cases[] = {
      {"WAYLAND_DISPLAY names it", named},
      {"wayland-0 in the runtime folder, WAYLAND_DISPLAY unset",
       {{"XDG_RUNTIME_DIR", runtime.path().string()}, {"WAYLAND_DISPLAY", std::nullopt}}},
      {"VESKARO_BACKEND empty: as unset", emptyForced},
  };
  for (const Case& c : cases) {
    ProgramProcess program(VESKARO_E2E_PROGRAM, kNoX, c.environment);
    ASSERT_TRUE(WaitUntil([&] { return WindowOn(sway); }))
        << c.name << ": " << program.Errors();
    sway.Keys({"-k", "Escape"});
    EXPECT_EQ(program.WaitForExit(), 0) << c.name;
    EXPECT_EQ(program.Errors(), "") << c.name;
    ASSERT_TRUE(WaitUntil([&] { return !WindowOn(sway); })) << c.name;
  }
}

#ifdef VESKARO_E2E_X11
// With a compositor at hand and no X server, a forced X11 is X11 alone; with
// no compositor where the variables point, X11 alone as well: with a line
// saying where WAYLAND_DISPLAY pointed before X11's when it names one, and
// no word about Wayland when nothing named one.
TEST(WaylandChoiceTest, ForcedOrWithoutCompositorOnlyX11IsTried) {
  SwaySession sway;
  const TempDir emptyRuntime;
  struct Case {
    const char* name;
    Environment environment;
    std::string errors;
  };
  Environment forcedX = sway.ClientEnvironment();
  forcedX["VESKARO_BACKEND"] = "x11";
  Environment unknown = sway.ClientEnvironment();
  unknown["VESKARO_BACKEND"] = "quartz";
  const Case cases[] = {
      {"x11 forced", forcedX, kNoXMessage},
      {"a name not built in", unknown,
       "veskaro: VESKARO_BACKEND=\"quartz\" names no backend built in (wayland, x11)\n"},
      {"no socket where WAYLAND_DISPLAY points",
       {{"XDG_RUNTIME_DIR", emptyRuntime.path().string()},
        {"WAYLAND_DISPLAY", "wayland-9"}},
       "veskaro: no Wayland compositor at \"" +
           (emptyRuntime.path() / "wayland-9").string() + "\" (WAYLAND_DISPLAY)\n" +
           kNoXMessage},
      {"WAYLAND_DISPLAY set but empty: X11 asked for",
       {{"XDG_RUNTIME_DIR", emptyRuntime.path().string()}, {"WAYLAND_DISPLAY", ""}},
       kNoXMessage},
      {"nothing set",
       {{"XDG_RUNTIME_DIR", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}},
       kNoXMessage},
  };
  for (const Case& c : cases) {
    ProgramProcess program(VESKARO_E2E_PROGRAM, kNoX, c.environment);
    EXPECT_EQ(program.WaitForExit(), 1) << c.name;
    EXPECT_EQ(program.Errors(), c.errors) << c.name;
    EXPECT_FALSE(WindowOn(sway)) << c.name;
  }
}

// A compositor without the shell and the seat: X11 where there is an X
// server, silently; else both reasons and the code of no display.
TEST(WaylandChoiceTest, CompositorLackingWhatIsNeededGivesWayToX11) {
  const BareCompositor bare;
  {
    ProgramProcess program(VESKARO_E2E_PROGRAM, kNoX, bare.ClientEnvironment());
    EXPECT_EQ(program.WaitForExit(), 1);
    EXPECT_EQ(program.Errors(), "veskaro: the Wayland compositor \"" + bare.socketName() +
                                    "\" offers no xdg_wm_base\n" + kNoXMessage);
  }
  ASSERT_GT(bare.clients(), 0) << "the program never asked the compositor";
  SessionOptions options;
  options.environment = bare.ClientEnvironment();
  Session session(options);
  session.WaitForMainWindow();
  EXPECT_EQ(session.CloseAsUser(), 0);
  EXPECT_EQ(session.program().Errors(), "");
}
#endif

TEST(WaylandChoiceTest, ForcedWaylandWithoutCompositorSaysWhichAndExitsWithOne) {
  const TempDir runtime;
  ProgramProcess program(VESKARO_E2E_PROGRAM, kNoX,
                         {{"VESKARO_BACKEND", "wayland"},
                          {"XDG_RUNTIME_DIR", runtime.path().string()},
                          {"WAYLAND_DISPLAY", "wayland-9"}});
  EXPECT_EQ(program.WaitForExit(), 1);
  EXPECT_EQ(program.Errors(),
            "veskaro: cannot connect to the Wayland compositor \"wayland-9\"; is "
            "WAYLAND_DISPLAY set?\n");
  EXPECT_EQ(program.Output(), "");
}

#ifdef VESKARO_E2E_X11
// A socket where the compositor should be that gives no first answer
// counts as no compositor once two seconds have passed: the program ends
// with a line naming it (after X11's, when X11 was tried and failed too)
// and the code of no window system, or starts on X11 where there is an X
// server. One that hangs up is told at once.
struct SocketCase : NamedCase {
  FalseCompositor::Behaviour behaviour;
  bool silent;  // the program waits out the bound
};

class FalseCompositorTest : public ::testing::TestWithParam<SocketCase> {};

TEST_P(FalseCompositorTest, EndsOrFallsBackToX11WithinTheBound) {
  constexpr std::chrono::seconds kBound{2};
  const FalseCompositor peer(GetParam().behaviour);
  const std::string line =
      GetParam().silent ? "veskaro: the Wayland compositor \"" + peer.socketName() +
                              "\" did not answer within 2 s\n"
                        : "veskaro: lost the connection to the Wayland compositor \"" +
                              peer.socketName() + "\"\n";
  Environment forced = peer.ClientEnvironment();
  forced["VESKARO_BACKEND"] = "wayland";
  struct Run {
    const char* name;
    Environment environment;
    std::string errors;
  };
  const Run runs[] = {
      {"unforced, no X server", peer.ClientEnvironment(), line + kNoXMessage},
      {"Wayland forced", forced, line}};
  for (const Run& run : runs) {
    const auto start = std::chrono::steady_clock::now();
    ProgramProcess program(VESKARO_E2E_PROGRAM, kNoX, run.environment);
    // A hang would outlast the patience many times over the bound.
    EXPECT_EQ(program.WaitForExit(), 1) << run.name;
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(program.Errors(), run.errors) << run.name;
    if (GetParam().silent) {
      EXPECT_GE(took, kBound) << run.name << ": not given its time";
    }
  }
  SessionOptions options;
  options.environment = peer.ClientEnvironment();
  Session session(options);
  session.WaitForMainWindow();
  EXPECT_EQ(session.CloseAsUser(), 0);
  EXPECT_EQ(session.program().Errors(), "");
  EXPECT_EQ(peer.clients(), 3) << "the program did not ask the socket every time";
}

INSTANTIATE_TEST_SUITE_P(
    Sockets, FalseCompositorTest,
    ::testing::Values(
        SocketCase{{"Silent"}, FalseCompositor::Behaviour::Silent, true},
        SocketCase{
            {"GarbageThenSilent"}, FalseCompositor::Behaviour::GarbageThenSilent, true},
        SocketCase{{"HeaderPromisingMore"},
                   FalseCompositor::Behaviour::HeaderPromisingMore,
                   true},
        SocketCase{{"ClosesAtOnce"}, FalseCompositor::Behaviour::ClosesAtOnce, false}),
    CaseName());

// The backend's libraries come with its module; a program without the
// module beside it (nor installed) says so when the backend is forced, and
// goes on to X11 when it is not.
TEST(WaylandChoiceTest, WithoutItsModuleForcedSaysSoUnforcedFallsToX11) {
  SwaySession sway;
  const TempDir alone;
  const std::filesystem::path program = alone.path() / "veskaro";
  std::filesystem::copy_file(VESKARO_E2E_PROGRAM, program);
  const std::string noModule =
      "veskaro: cannot load the Wayland backend veskaro-wayland.so (not found beside " +
      alone.path().string() + "/)\n";
  ProgramProcess forced(program, kNoX, WaylandForced(sway));
  EXPECT_EQ(forced.WaitForExit(), 1);
  EXPECT_EQ(forced.Errors(), noModule);
  ProgramProcess unforced(program, kNoX, sway.ClientEnvironment());
  EXPECT_EQ(unforced.WaitForExit(), 1);
  EXPECT_EQ(unforced.Errors(), noModule + kNoXMessage);
}
#else
// Built without X11, the program has nothing to fall back to: without a
// compositor it says why Wayland cannot start, and X11 is no name it knows.
TEST(WaylandChoiceTest, WithoutX11NoCompositorSaysWhyWaylandCannotStart) {
  const TempDir emptyRuntime;
  struct Case {
    const char* name;
    Environment environment;
    std::string errors;
  };
  const Case cases[] = {
      {"no socket where WAYLAND_DISPLAY points",
       {{"XDG_RUNTIME_DIR", emptyRuntime.path().string()},
        {"WAYLAND_DISPLAY", "wayland-9"}},
       "veskaro: cannot connect to the Wayland compositor \"wayland-9\"; is "
       "WAYLAND_DISPLAY set?\n"},
      {"x11 forced",
       {{"VESKARO_BACKEND", "x11"},
        {"XDG_RUNTIME_DIR", emptyRuntime.path().string()},
        {"WAYLAND_DISPLAY", "wayland-9"}},
       "veskaro: VESKARO_BACKEND=\"x11\" names no backend built in (wayland)\n"},
  };
  for (const Case& c : cases) {
    ProgramProcess program(VESKARO_E2E_PROGRAM, kNoX, c.environment);
    EXPECT_EQ(program.WaitForExit(), 1) << c.name;
    EXPECT_EQ(program.Errors(), c.errors) << c.name;
    EXPECT_EQ(program.Output(), "") << c.name;
  }
}
#endif

}  // namespace
}  // namespace veskaro::e2e
