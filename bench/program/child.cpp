#include "child.h"

#include <chrono>

namespace veskaro::bench {

void Child::Stop(double graceMs) {
  process_.Terminate();
  const std::chrono::milliseconds grace(static_cast<long>(graceMs));
  if (!process_.Wait(grace)) {
    process_.Kill();
    process_.Wait(std::chrono::seconds(5));
  }
}

}  // namespace veskaro::bench
