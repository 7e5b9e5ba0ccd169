#pragma once

#include <cstdint>

namespace veskaro {

// Faults that the test-only build lets an end-to-end test ask for through
// the environment; an ordinary build has none.
namespace test_hooks {

// VESKARO_FAIL_ALLOCATION=N: the recorder's Nth memory request fails.
std::int64_t FailingAllocation();
// VESKARO_FAIL_WINDOW=1: the main window cannot be made.
bool WindowCreationFails();
// VESKARO_TRACE_WINDOW=1: the main window's Shown and SizeChanged, as raised,
// one line each on standard error.
bool TracesWindow();
// VESKARO_OWN_FRAME=1: the Wayland backend draws its own frame, as where the
// compositor offers none, without asking the compositor for one.
bool DrawsOwnFrame();

}  // namespace test_hooks

}  // namespace veskaro
