#pragma once

#include <memory>

#include "tests/support/child_process.h"

namespace veskaro::e2e {

// A busy machine for as long as it lives: processes that only spin, each
// keeping a core as busy as the scheduler lets it, ended with their owner.
// They share a session of their own, as the jobs of a build in a terminal
// would. Quirk: with autogroups (Linux's default) the scheduler shares the
// cores between sessions first; spinners in the session of the compositor
// and the program would each weigh as much as any of their threads, as a
// desktop's other work seldom does (it runs in sessions or cgroups of its
// own), and on a machine loaded further the program's reader then waits
// tens of ms for a core while sway fills its socket.
class CpuLoad {
 public:
  explicit CpuLoad(int processes);

 private:
  std::unique_ptr<ChildProcess> spinners_;
};

}  // namespace veskaro::e2e
