#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/program_window.h"

namespace veskaro::bench {

// A program under measurement, with nothing of the bench's own input and
// output (Wine's services inherit them and would hold a pipe open after the
// bench has ended); killed and reaped when its owner goes, so that no run
// leaves a window behind.
class Child {
 public:
  // Starts `argv` (a path, not a name to look up) with the current
  // environment, changed by `environment`.
  explicit Child(const std::vector<std::string>& argv, e2e::Environment environment = {})
      : process_(e2e::Launch{.argv = argv, .environment = std::move(environment)}) {}

  pid_t pid() const noexcept { return process_.pid(); }
  // SIGTERM, then SIGKILL if it is still there after `graceMs`; waits for it.
  void Stop(double graceMs = 5000);

 private:
  e2e::ChildProcess process_;
};

using e2e::StatusBytes;

// User and system CPU of a process so far, in milliseconds; 0 without one.
double CpuMs(pid_t pid);

}  // namespace veskaro::bench
