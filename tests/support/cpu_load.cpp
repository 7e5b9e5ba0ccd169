/*
 * Starts one shell that runs `processes` endless busy loops in the background and then waits on
 * them, all in a session of its own.
 */
#include "tests/support/cpu_load.h"

#include <stdexcept>
#include <string>

namespace veskaro::e2e {

CpuLoad::CpuLoad(int processes) {
  std::string script;
  for (int i = 0; i < processes; ++i) script += "while :; do :; done & ";
  Launch spin;
  spin.argv = {"/bin/sh", "-c", script + "wait"};
  spin.ownSession = true;
  spinners_ = std::make_unique<ChildProcess>(spin);
  if (!spinners_->Running()) throw std::runtime_error("the spinners did not start");
}

}  // namespace veskaro::e2e
