#include "tests/support/cpu_load.h"

#include <stdexcept>

namespace veskaro::e2e {

CpuLoad::CpuLoad(int processes) {
  Launch spin;
  spin.argv = {"/bin/sh", "-c", "while :; do :; done"};
  for (int i = 0; i < processes; ++i) {
    spinners_.push_back(std::make_unique<ChildProcess>(spin));
    if (!spinners_.back()->Running()) throw std::runtime_error("a spinner did not start");
  }
}

}  // namespace veskaro::e2e
