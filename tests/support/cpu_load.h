#pragma once

#include <memory>
#include <vector>

#include "tests/support/child_process.h"

namespace veskaro::e2e {

// A busy machine for as long as it lives: processes that only spin, each
// keeping a core as busy as the scheduler lets it, ended with their owner.
class CpuLoad {
 public:
  explicit CpuLoad(int processes);

 private:
  std::vector<std::unique_ptr<ChildProcess>> spinners_;
};

}  // namespace veskaro::e2e
