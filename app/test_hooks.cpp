/*
 * Answers the test-fault questions from the environment in a build with test hooks, and with fixed
 * no-fault answers otherwise. An unset variable reads as an empty string, so every flag is false
 * and the count is 0.
 */
#include "app/test_hooks.h"

#include <cstdlib>

namespace veskaro {

namespace test_hooks {

#ifdef VESKARO_TEST_HOOKS

namespace {

const char* Setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::int64_t FailingAllocation() {
  // Base 10; text that is not a number gives 0, and "3" gives 3.
  return std::strtoll(Setting("VESKARO_FAIL_ALLOCATION"), nullptr, 10);
}

// Only the first character is checked: "1x" counts as set, "true" does not.
bool WindowCreationFails() { return Setting("VESKARO_FAIL_WINDOW")[0] == '1'; }
bool TracesWindow() { return Setting("VESKARO_TRACE_WINDOW")[0] == '1'; }
bool DrawsOwnFrame() { return Setting("VESKARO_OWN_FRAME")[0] == '1'; }

#else

std::int64_t FailingAllocation() { return 0; }
bool WindowCreationFails() { return false; }
bool TracesWindow() { return false; }
bool DrawsOwnFrame() { return false; }

#endif

}  // namespace test_hooks

}  // namespace veskaro
