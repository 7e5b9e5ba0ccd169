#include "absorption.h"

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "child.h"
#include "clock.h"
#include "strokes.h"

namespace veskaro::bench {

namespace {

// User and system CPU of a process so far, in milliseconds; 0 without one.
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
  return (utime + stime) * 1000 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Set by run.sh: the server's own CPU is the figure that shows what a
// client costs it.
pid_t ServerPid() {
  const char* pid = std::getenv("VESKARO_BENCH_SERVER_PID");
  return pid != nullptr ? static_cast<pid_t>(std::atol(pid)) : 0;
}

}  // namespace

Absorption MeasureAbsorption(const Screen& screen, const std::vector<std::string>& argv,
                             long moves) {
  WaitForNoCanvas(screen);
  Child child(argv);
  const Layout layout = WaitForCanvas(screen, NowMs() + 30'000);
  screen.Sync();
  const pid_t server = ServerPid();
  const double serverBefore = CpuMs(server), clientBefore = CpuMs(child.pid());
  const double start = NowMs();
  Flood(screen, layout, moves, false);
  const Point sentinel = layout.OnCanvas(kSentinel.x, kSentinel.y);
  const double end = WaitForBlack(screen, sentinel, start + 300'000);
  const double serverCpu = CpuMs(server) - serverBefore;
  const double clientCpu = CpuMs(child.pid()) - clientBefore;
  screen.Release();
  screen.Sync();
  if (end < 0) {
    std::fprintf(stderr, "bench: %s never answered the last move\n", argv[0].c_str());
    std::exit(2);
  }
  child.Stop();
  const double thousands = static_cast<double>(moves) / 1000;
  return {static_cast<double>(moves) * 1000 / (end - start), serverCpu / thousands,
          clientCpu / thousands};
}

}  // namespace veskaro::bench
