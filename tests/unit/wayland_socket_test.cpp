/*
 * Tests that the compositor socket path is worked out from the environment variables libwayland
 * reads, and that the absence message is built from that same result. Each case supplies its own
 * variable table through a lookup lambda, so the process environment is never read or changed.
 * Every case of the second test passes `CompositorSocket`'s answer straight into `AbsenceLine`, so
 * the two must agree on what counts as no place.
 */
#include "ui/wayland/wayland_socket.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace veskaro::wayland {
namespace {

// Where the program looks for a compositor, from the variables libwayland
// reads; a place it would not find is no place, so that X11 is tried alone.
TEST(CompositorSocketTest, FollowsTheVariablesLibwaylandReads) {
  // `set` lists only the variables that exist; any name missing from it reads as unset. A `place`
  // of nullopt means no compositor to try, and the inherited-socket case expects an empty string
  // rather than nullopt.
  struct Case {
    const char* name;
    std::map<std::string, std::string> set;
    std::optional<std::string> place;
  };
  const Case cases[] = {
      {"nothing set: no runtime folder to look in", {}, std::nullopt},
      {"only the runtime folder: wayland-0 there",
       {{"XDG_RUNTIME_DIR", "/run/user/1000"}},
       "/run/user/1000/wayland-0"},
      {"a name in the runtime folder",
       {{"XDG_RUNTIME_DIR", "/run/user/1000"}, {"WAYLAND_DISPLAY", "wayland-1"}},
       "/run/user/1000/wayland-1"},
      {"an absolute name needs no runtime folder",
       {{"WAYLAND_DISPLAY", "/tmp/compositor"}},
       "/tmp/compositor"},
      {"a name without a runtime folder",
       {{"WAYLAND_DISPLAY", "wayland-1"}},
       std::nullopt},
      {"a relative runtime folder is none",
       {{"XDG_RUNTIME_DIR", "run"}, {"WAYLAND_DISPLAY", "wayland-1"}},
       std::nullopt},
      {"an empty name is no compositor",
       {{"XDG_RUNTIME_DIR", "/run/user/1000"}, {"WAYLAND_DISPLAY", ""}},
       std::nullopt},
      {"an inherited socket comes first",
       {{"WAYLAND_SOCKET", "3"}, {"WAYLAND_DISPLAY", ""}},
       ""},
      {"an empty inherited socket is none",
       {{"WAYLAND_SOCKET", ""}, {"XDG_RUNTIME_DIR", "/run/user/1000"}},
       "/run/user/1000/wayland-0"},
  };
  for (const Case& c : cases) {
    // Stands in for getenv: nullptr for an unset variable, and the stored text otherwise, so an
    // empty value stays distinct from an unset one.
    const auto lookup = [&c](const char* name) -> const char* {
      const auto found = c.set.find(name);
      return found == c.set.end() ? nullptr : found->second.c_str();
    };
    // The lambda is passed as it is here, while the second test wraps it in an `EnvironmentLookup`
    // first; both forms must be accepted.
    EXPECT_EQ(CompositorSocket(lookup), c.place) << c.name;
  }
}

// Only a WAYLAND_DISPLAY that names a compositor earns a word when none is
// there, saying where the program looked; unset or empty, the program was
// never asked to look.
TEST(AbsenceLineTest, SaysWhereWaylandDisplayPointedOrNothing) {
  // `line` is the exact text expected, trailing newline included; an empty string means nothing is
  // said.
  struct Case {
    const char* name;
    std::map<std::string, std::string> set;
    std::string line;
  };
  const Case cases[] = {
      {"unset", {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, ""},
      {"empty", {{"XDG_RUNTIME_DIR", "/run/user/1000"}, {"WAYLAND_DISPLAY", ""}}, ""},
      {"a name in the runtime folder",
       {{"XDG_RUNTIME_DIR", "/run/user/1000"}, {"WAYLAND_DISPLAY", "wayland-9"}},
       "veskaro: no Wayland compositor at \"/run/user/1000/wayland-9\" "
       "(WAYLAND_DISPLAY)\n"},
      {"an absolute name",
       {{"WAYLAND_DISPLAY", "/tmp/compositor"}},
       "veskaro: no Wayland compositor at \"/tmp/compositor\" (WAYLAND_DISPLAY)\n"},
      {"a name without a runtime folder",
       {{"WAYLAND_DISPLAY", "wayland-9"}},
       "veskaro: no Wayland compositor \"wayland-9\" (WAYLAND_DISPLAY) without an "
       "absolute XDG_RUNTIME_DIR to find it in\n"},
  };
  for (const Case& c : cases) {
    const EnvironmentLookup lookup = [&c](const char* name) -> const char* {
      const auto found = c.set.find(name);
      return found == c.set.end() ? nullptr : found->second.c_str();
    };
    // Passes in the socket already found rather than looking it up again, so the message describes
    // the same place that was tried.
    EXPECT_EQ(AbsenceLine(lookup, CompositorSocket(lookup)), c.line) << c.name;
  }
}

}  // namespace
}  // namespace veskaro::wayland
