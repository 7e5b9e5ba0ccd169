// Figures of the real program on this machine, each beside its floor or its
// goal, as rows of one table. Started by bench/program/run.sh on a fresh
// Xvfb, once for the Linux program and once for the Windows one under Wine.
//   veskaro_program_bench header
//   veskaro_program_bench linux PROGRAM FLOOR_START FLOOR_INPUT FLOOR_PACING
//   veskaro_program_bench absorption PROGRAM FLOOR_INPUT  (that row alone)
//   veskaro_program_bench pacing PROGRAM FLOOR_PACING  (the pacing rows alone)
//   veskaro_program_bench linux-scaled DPI PROGRAM FLOOR_START  (Xft.dpi set to DPI)
//   veskaro_program_bench wine LOADER PROGRAM_EXE FLOOR_START_EXE FLOOR_PACING_EXE
// VESKARO_BENCH_RUNS sets how many runs each median is taken over.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "absorption.h"
#include "child.h"
#include "clock.h"
#include "flood_clear.h"
#include "layout.h"
#include "memory.h"
#include "pacing.h"
#include "pacing_table.h"
#include "screen.h"
#include "startup.h"
#include "stats.h"
#include "strokes.h"
#include "table.h"

namespace veskaro::bench {

namespace {

constexpr long kAbsorbedMoves = 100'000;
constexpr long kFloodMoves = 1'000'000;
constexpr long kRecordedSegments = 1'000'000;
constexpr int kReplayedSegments = 505;  // 500 gaps and some to spare

using Command = std::vector<std::string>;

int Runs() {
  const char* runs = std::getenv("VESKARO_BENCH_RUNS");
  const int n = runs != nullptr ? std::atoi(runs) : 0;
  return n > 0 ? n : 5;
}

std::string Arg(int value) { return std::to_string(value); }

PaintProbe ProgramProbe(const Layout& l) {
  const Rect c = l.canvasRect();
  return {{Centre(c), {c.x + 3, c.y + 3}, {c.x + c.width - 4, c.y + c.height - 4}},
          {CaptionArea(l.clearButton()), CaptionArea(l.playButton())}};
}

// Where the floors draw their line of text: across both captions' row.
PaintProbe FloorProbe(const Layout& l) {
  return {{}, {{l.client().x + 130, l.client().y + 376, 190, 24}}};
}

// Starts the program once to learn where its window lands, and warms the
// file caches that every later run reads.
Layout Calibrate(Screen& screen, const Command& program, int dpi = 96) {
  Child child(program);
  const Layout layout = WaitForCanvas(screen, NowMs() + 60'000, dpi);
  const double deadline = NowMs() + 30'000;
  while (!ShowsPaint(screen, ProgramProbe(layout)) && NowMs() < deadline) usleep(20'000);
  child.Stop();
  return layout;
}

void StartUpRows(Screen& screen, const Layout& l, const Command& program,
                 const Command& floor, const std::string& figure, bool fixedGoal) {
  std::vector<double> mine, floors;
  MeasureStartUp(screen, floor, FloorProbe(l));  // its caches warm too
  for (int i = 0; i < Runs(); ++i) {
    mine.push_back(MeasureStartUp(screen, program, ProgramProbe(l)));
    floors.push_back(MeasureStartUp(screen, floor, FloorProbe(l)));
  }
  const double m = Median(mine), f = Median(floors);
  PrintRow(figure, Fixed(m, 1, "ms"), Fixed(f, 1, "ms"), Fixed(m / f, 2, "x"),
           "<= 1.2 x floor", m <= 1.2 * f);
  if (fixedGoal) {
    PrintRow("  the same, against the fixed goal", Fixed(m, 1, "ms"), "-", "-", "< 50 ms",
             m < 50);
  }
}

// One client's figures over the runs, as medians.
struct AbsorptionRuns {
  std::vector<double> movesPerSecond, serverCpu, clientCpu;
  void Add(const Absorption& a) {
    movesPerSecond.push_back(a.movesPerSecond);
    serverCpu.push_back(a.serverCpu);
    clientCpu.push_back(a.clientCpu);
  }
};

void PrintAbsorption(const std::string& figure, const AbsorptionRuns& mine,
                     const AbsorptionRuns& floor) {
  const double m = Median(mine.movesPerSecond), f = Median(floor.movesPerSecond);
  PrintRow(figure, Fixed(m, 0, ""), Fixed(f, 0, ""), Fixed(m / f, 2, "x"),
           ">= 0.95 x floor", m >= 0.95 * f);
  const double ms = Median(mine.serverCpu), fs = Median(floor.serverCpu);
  if (ms > 0) {
    PrintRow("  X server CPU per 1000 of those moves", Fixed(ms, 1, "ms"),
             Fixed(fs, 1, "ms"), Fixed(ms / fs, 2, "x"), "-", true);
  }
  PrintRow("  client CPU per 1000 of those moves", Fixed(Median(mine.clientCpu), 1, "ms"),
           Fixed(Median(floor.clientCpu), 1, "ms"), "-", "-", true);
}

// Against the floor, and against the floor showing the program's pointer:
// Xvfb draws the pointer in software at every move, so its size is a cost
// that the program's declared hand brings and no client can avoid.
void AbsorptionRow(const Screen& screen, const Layout& l, const Command& program,
                   const std::string& floorInput) {
  const Rect c = l.canvasRect();
  const Command floor{floorInput,    Arg(c.x),         Arg(c.y),        Arg(c.width),
                      Arg(c.height), Arg(kSentinel.x), Arg(kSentinel.y)};
  Command floorWithHand = floor;
  floorWithHand.push_back("hand");
  AbsorptionRuns mine, bare, withHand;
  for (int i = 0; i < Runs(); ++i) {
    mine.Add(MeasureAbsorption(screen, program, kAbsorbedMoves));
    bare.Add(MeasureAbsorption(screen, floor, kAbsorbedMoves));
    withHand.Add(MeasureAbsorption(screen, floorWithHand, kAbsorbedMoves));
  }
  PrintAbsorption("input absorption, moves/s in one stroke", mine, bare);
  PrintAbsorption("  the same, floor showing the program's pointer", mine, withHand);
}

// Input absorption alone, for looking into it:
//   veskaro_program_bench absorption PROGRAM FLOOR_INPUT
int AbsorptionOnly(const Command& program, const std::string& floorInput) {
  Screen screen;
  screen.ShadeRoot(0x7F7F7F);
  const Layout l = Calibrate(screen, program);
  AbsorptionRow(screen, l, program, floorInput);
  return 0;
}

// Whether the program answers at once when a flood is over: the click comes
// behind the whole flood in the queue, and the time counts from its end.
void ClearAfterFloodRow(const Screen& screen, const Command& program) {
  std::vector<double> mine;
  for (int i = 0; i < (Runs() + 1) / 2; ++i) {
    mine.push_back(MeasureClearAfterFlood(screen, program, kFloodMoves));
  }
  const double m = Median(mine);
  PrintRow("\"clear\" after 10^6 moves, from the flood's end", Fixed(m, 1, "ms"), "-",
           "-", "<= 100 ms", m <= 100);
}

std::vector<double> ProgramReplay(Screen& screen, const Command& program) {
  WaitForNoCanvas(screen);
  Child child(program);
  const Layout l = WaitForCanvas(screen, NowMs() + 60'000);
  DrawPath(screen, l, kReplayedSegments);
  return WatchReplay(screen, l, kReplayedSegments - 1, Centre(l.playButton()));
}

std::vector<double> FloorReplay(Screen& screen, const Layout& l, Command floorPacing) {
  WaitForNoCanvas(screen);
  for (const int arg : {l.canvas.x, l.canvas.y, kReplayedSegments}) {
    floorPacing.push_back(Arg(arg));
  }
  Child child(floorPacing);
  WaitForCanvas(screen, NowMs() + 60'000);
  return WatchReplay(screen, l, kReplayedSegments - 1, Centre(l.canvasRect()));
}

// Half as many runs as the other figures: each replay lasts some 8 s.
void PacingRows(Screen& screen, const Command& program, const std::string& who,
                const Layout& l, const Command& floorPacing) {
  Pacing mine, floor;
  for (int i = 0; i < (Runs() + 1) / 2; ++i) {
    mine.Add(ProgramReplay(screen, program));
    floor.Add(FloorReplay(screen, l, floorPacing));
  }
  PrintPacing(who, mine, floor, who != "");
}

struct FloorMemory {
  long long resident, anonymous;
};

// The floor's resident set once its window shows: the same libraries, mapped.
FloorMemory FloorResidentSet(Screen& screen, const Layout& l, const Command& floor) {
  Child child(floor);
  const double deadline = NowMs() + 30'000;
  while (!ShowsPaint(screen, FloorProbe(l)) && NowMs() < deadline) usleep(20'000);
  usleep(300'000);
  const FloorMemory bytes{StatusBytes(child.pid(), "VmRSS"),
                          StatusBytes(child.pid(), "RssAnon")};
  child.Stop();
  return bytes;
}

void MemoryRows(Screen& screen, const Layout& l, const Command& program,
                const Command& floor) {
  const FloorMemory floorMemory = FloorResidentSet(screen, l, floor);
  const long long floorBytes = floorMemory.resident;
  Command dressed = floor;
  dressed.push_back("dressed");
  const long long dressedBytes = FloorResidentSet(screen, l, dressed).resident;
  const MemoryFigures f = MeasureMemory(screen, program, kRecordedSegments);
  const double perSegment =
      static_cast<double>(f.afterBytes - f.idleBytes) / static_cast<double>(f.segments);
  const double mb = 1024.0 * 1024.0;
  PrintRow("resident set at idle", Fixed(f.idleBytes / mb, 2, "MiB"),
           Fixed(floorBytes / mb, 2, "MiB"),
           Fixed(static_cast<double>(f.idleBytes) / floorBytes, 2, "x"),
           "<= 1.05 x floor", f.idleBytes <= 1.05 * floorBytes);
  PrintRow("  the same, floor carrying the title, icons and pointers",
           Fixed(f.idleBytes / mb, 2, "MiB"), Fixed(dressedBytes / mb, 2, "MiB"),
           Fixed(static_cast<double>(f.idleBytes) / dressedBytes, 2, "x"),
           "<= 1.05 x floor", f.idleBytes <= 1.05 * dressedBytes);
  PrintRow("  the same, against the fixed goal", Fixed(f.idleBytes / mb, 2, "MiB"), "-",
           "-", "< 6 MB", f.idleBytes < 6'000'000);
  PrintRow("  of which the program's own (anonymous)", Fixed(f.idleOwn / mb, 2, "MiB"),
           Fixed(floorMemory.anonymous / mb, 2, "MiB"),
           Fixed(static_cast<double>(f.idleOwn) / floorMemory.anonymous, 2, "x"),
           "<= 1 MiB", f.idleOwn <= mb);
  PrintRow("resident set after 10^6 recorded segments",
           Fixed(f.afterBytes / mb, 2, "MiB"), "-", "-", "-", true);
  PrintRow("  growth per recorded segment", Fixed(perSegment, 1, "B"), "-", "-",
           "<= 24 B", perSegment <= 24);
}

int Linux(const Command& program, const std::string& floorStart,
          const std::string& floorInput, const std::string& floorPacing) {
  Screen screen;
  screen.ShadeRoot(0x7F7F7F);
  const Layout l = Calibrate(screen, program);
  const Point at = l.client();
  const Command floor{floorStart, Arg(at.x), Arg(at.y), Arg(e2e::layout::kUnframedWidth),
                      Arg(e2e::layout::kUnframedHeight)};
  StartUpRows(screen, l, program, floor, "start-up, exec to first paint", true);
  AbsorptionRow(screen, l, program, floorInput);
  ClearAfterFloodRow(screen, program);
  PacingRows(screen, program, "", l, {floorPacing});
  MemoryRows(screen, l, program, floor);
  return 0;
}

// Start-up alone on a desktop whose Xft.dpi the caller has set to `dpi`,
// against the same floor as at 96 DPI.
int LinuxScaled(int dpi, const Command& program, const std::string& floorStart) {
  Screen screen;
  screen.ShadeRoot(0x7F7F7F);
  const Layout l = Calibrate(screen, program, dpi);
  const Point at = l.client();
  const Command floor{floorStart, Arg(at.x), Arg(at.y), Arg(e2e::layout::kUnframedWidth),
                      Arg(e2e::layout::kUnframedHeight)};
  StartUpRows(screen, l, program, floor,
              "start-up at " + Arg(dpi) + " DPI, exec to first paint", true);
  return 0;
}

// Beside the Wayland rows, on the same loaded machine, to tell the backend's
// part from the machine's.
int PacingOnly(const std::string& program, const std::string& floor) {
  Screen screen;
  screen.ShadeRoot(0x7F7F7F);
  const Layout l = Calibrate(screen, {program});
  PacingRows(screen, {program}, "", l, {floor});
  return 0;
}

int Wine(const std::string& loader, const std::string& exe, const std::string& floorStart,
         const std::string& floorPacing) {
  Screen screen;
  const Command program{loader, exe};
  const Layout l = Calibrate(screen, program);
  const Point at = l.client();
  const Command floor{loader,
                      floorStart,
                      Arg(at.x),
                      Arg(at.y),
                      Arg(e2e::layout::kUnframedWidth),
                      Arg(e2e::layout::kUnframedHeight)};
  StartUpRows(screen, l, program, floor, "Wine: start-up, exec to first paint", false);
  PacingRows(screen, program, "Wine: ", l, {loader, floorPacing});
  return 0;
}

}  // namespace

}  // namespace veskaro::bench

int main(int argc, char** argv) {
  using namespace veskaro::bench;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "header") return PrintHeader(), 0;
  if (args.size() == 5 && args[0] == "linux") {
    return Linux({args[1]}, args[2], args[3], args[4]);
  }
  if (args.size() == 3 && args[0] == "pacing") return PacingOnly(args[1], args[2]);
  if (args.size() == 3 && args[0] == "absorption") {
    return AbsorptionOnly({args[1]}, args[2]);
  }
  if (args.size() == 4 && args[0] == "linux-scaled") {
    return LinuxScaled(std::atoi(args[1].c_str()), {args[2]}, args[3]);
  }
  if (args.size() == 5 && args[0] == "wine") {
    return Wine(args[1], args[2], args[3], args[4]);
  }
  std::fprintf(
      stderr,
      "usage: veskaro_program_bench header | linux PROGRAM FLOOR_START "
      "FLOOR_INPUT FLOOR_PACING | absorption PROGRAM FLOOR_INPUT | pacing PROGRAM "
      "FLOOR_PACING | linux-scaled "
      "DPI PROGRAM FLOOR_START | wine "
      "LOADER PROGRAM_EXE FLOOR_START_EXE FLOOR_PACING_EXE\n");
  return 2;
}
