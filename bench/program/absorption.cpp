/*
 * Measures how fast a client takes in a flood of pointer moves. It waits for the previous canvas
 * to go, launches the client, waits for its canvas, samples the CPU of the server and of the
 * client, floods, and waits for the sentinel pixel to turn black. It returns the rate and the CPU
 * spent per thousand moves.
 */
#include "absorption.h"

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "child.h"
#include "clock.h"
#include "strokes.h"

namespace veskaro::bench {

namespace {

// Set by run.sh: the server's own CPU is the figure that shows what a
// client costs it.
pid_t ServerPid() {
  const char* pid = std::getenv("VESKARO_BENCH_SERVER_PID");
  // Unset gives 0, which CpuMs reads as no process, so the server's CPU then counts as 0.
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
  // The pointer is released before the failure check, so even an exit leaves no button held.
  screen.Release();
  screen.Sync();
  if (end < 0) {
    std::fprintf(stderr, "bench: %s never answered the last move\n", argv[0].c_str());
    std::exit(2);
  }
  child.Stop();
  // Example: 200000 moves over 4000 ms give 50000 moves per second, and 800 ms of server CPU gives
  // 4 ms per thousand.
  const double thousands = static_cast<double>(moves) / 1000;
  return {static_cast<double>(moves) * 1000 / (end - start), serverCpu / thousands,
          clientCpu / thousands};
}

}  // namespace veskaro::bench
