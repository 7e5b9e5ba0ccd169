/*
 * Reads a process's CPU time from /proc and stops a child, first gently and then by force.
 */
#include "child.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

namespace veskaro::bench {

double CpuMs(pid_t pid) {
  if (pid <= 0) return 0;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  // The command name may hold spaces: skip to the ")" that ends it.
  while (stat >> field && field.back() != ')') {
  }
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && stat >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) stime = std::stod(field);
  }
  // Ticks become milliseconds: 250 ticks at 100 per second give 2500 ms.
  return (utime + stime) * 1000 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void Child::Stop(double graceMs) {
  process_.Terminate();
  const std::chrono::milliseconds grace(static_cast<long>(graceMs));
  // Still running after the grace period: it is killed and waited for up to 5 seconds.
  if (!process_.Wait(grace)) {
    process_.Kill();
    process_.Wait(std::chrono::seconds(5));
  }
}

}  // namespace veskaro::bench
