// Figures of the Wayland program on a headless sway of its own, each beside
// a floor client's measured in the same run, as rows of the program
// benchmark's table. Started by bench/program/run.sh after the X11 rows.
//   veskaro_wayland_bench PROGRAM FLOOR_START FLOOR_INPUT FLOOR_PACING
// VESKARO_BENCH_RUNS sets how many runs each median is taken over;
// VESKARO_BENCH_WAYLAND_ROWS, e.g. "start,memory", which rows are measured
// (start, memory, absorption, pacing; all by default), since the absorption
// rows take minutes.
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "backlog.h"
#include "child.h"
#include "clock.h"
#include "pacing_table.h"
#include "stats.h"
#include "sway_events.h"
#include "sway_pixel.h"
#include "sway_replay.h"
#include "sway_screen_copy.h"
#include "table.h"
#include "tests/e2e/wayland/portal_session.h"
#include "tests/e2e/wayland/sway_session.h"

namespace veskaro::bench {

namespace {

using Command = std::vector<std::string>;
using e2e::Point;

// The window floats at the layout's top-left corner, with no frame; the
// sentinel is the X11 flood's, on the canvas at (24, 24).
constexpr int kCanvasX = 24, kCanvasY = 24;
constexpr Point kSentinel{kCanvasX + 224, kCanvasY + 300};
// The pacing path's replays: the program's from its "play"; the floor's
// from a press below the path, where the pointer's picture hides none of it.
constexpr bench::Point kCanvas{kCanvasX, kCanvasY}, kPlay{256 + 36, 368 + 20},
    kFloorPress{kSentinel.x, kSentinel.y};
constexpr int kCanvasWidth = 448, kCanvasHeight = 336;
constexpr int kReplayedSegments = 505;  // 500 gaps and some to spare
constexpr long kAbsorbedMoves = 300'000;
// Moves sent before waiting for sway to take them: far fewer than fill its
// socket's buffer.
constexpr long kMovesPerSync = 256;
// How far the flood may run ahead of the client: some 2000 moves. Sway cuts
// off a client whose socket is full (its buffer, some 200 KiB), as it did the
// program under a flood of 20000 moves sent unchecked.
constexpr long kMostUnread = 56 * 1024;
constexpr double kTimeoutMs = 30'000;
constexpr double kMiB = 1024.0 * 1024.0;

int Runs() {
  const char* runs = std::getenv("VESKARO_BENCH_RUNS");
  const int n = runs != nullptr ? std::atoi(runs) : 0;
  return n > 0 ? n : 5;
}

struct Session {
  e2e::SwaySession sway;
  SwayWindowEvents events{sway.ipcSocket()};
  // The desktop's settings portal, while one is there.
  std::unique_ptr<e2e::PortalSession> portal;

  // No session bus but the portal's: without it, nothing to ask.
  e2e::Environment Environment() const {
    e2e::Environment e = sway.ClientEnvironment();
    e["VESKARO_BACKEND"] = "wayland";
    e["DISPLAY"] = std::nullopt;
    e["DBUS_SESSION_BUS_ADDRESS"] = std::nullopt;
    if (portal) {
      for (const auto& [name, value] : portal->ClientEnvironment()) e[name] = value;
    }
    return e;
  }
};

// A client of the session whose window sway has mapped, and when.
struct Mapped {
  std::unique_ptr<Child> child;
  double startMs, mappedMs;
};

Mapped Start(Session& s, const Command& argv) {
  s.events.Drop();
  const double start = NowMs();
  auto child = std::make_unique<Child>(argv, s.Environment());
  const std::optional<double> mapped = s.events.WaitFor("new", start + kTimeoutMs);
  if (!mapped) throw std::runtime_error(argv[0] + " mapped no window");
  return {std::move(child), start, *mapped};
}

// Returns once its window has left the layout, so that the next run starts
// on an empty one.
void Stop(Session& s, Mapped& m) {
  m.child->Stop();
  if (!s.events.WaitFor("close", NowMs() + kTimeoutMs)) {
    throw std::runtime_error("a stopped client's window stayed");
  }
}

double StartUp(Session& s, const Command& argv) {
  Mapped m = Start(s, argv);
  Stop(s, m);
  return m.mappedMs - m.startMs;
}

void StartUpRows(Session& s, const Command& program, const Command& floor) {
  StartUp(s, program);  // warms the file caches that every later run reads
  StartUp(s, floor);
  std::vector<double> mine, floors;
  for (int i = 0; i < Runs(); ++i) {
    mine.push_back(StartUp(s, program));
    floors.push_back(StartUp(s, floor));
  }
  const double m = Median(mine), f = Median(floors);
  PrintRow("Wayland: start-up, exec to mapped window", Fixed(m, 1, "ms"),
           Fixed(f, 1, "ms"), Fixed(m / f, 2, "x"), "<= 1.2 x floor", m <= 1.2 * f);
  PrintRow("  the same, against the fixed goal", Fixed(m, 1, "ms"), "-", "-", "< 50 ms",
           m < 50);
  // The same with a settings portal on the session bus, asked before the
  // first frame; the floor asks nothing, the asking floor what the program
  // asks, so that the portal's own cost shows apart from the program's.
  s.portal = std::make_unique<e2e::PortalSession>(s.sway.ClientEnvironment(),
                                                  "text-scaling-factor=1.0");
  Command askingFloor = floor;
  askingFloor.push_back("asks");
  StartUp(s, program);
  StartUp(s, askingFloor);
  std::vector<double> withPortal, portalFloors, askingFloors;
  for (int i = 0; i < Runs(); ++i) {
    withPortal.push_back(StartUp(s, program));
    portalFloors.push_back(StartUp(s, floor));
    askingFloors.push_back(StartUp(s, askingFloor));
  }
  s.portal.reset();
  const double p = Median(withPortal), pf = Median(portalFloors),
               af = Median(askingFloors);
  PrintRow("  the same, with a settings portal", Fixed(p, 1, "ms"), Fixed(pf, 1, "ms"),
           Fixed(p / pf, 2, "x"), "<= 1.2 x floor", p <= 1.2 * pf);
  PrintRow("  the same, the floor asking the portal too", Fixed(p, 1, "ms"),
           Fixed(af, 1, "ms"), Fixed(p / af, 2, "x"), "<= 1.2 x floor", p <= 1.2 * af);
}

struct Resident {
  long long bytes, anonymous;
};

// Once the window is mapped and the start-up's last requests have settled.
Resident IdleResidentSet(Session& s, const Command& argv) {
  Mapped m = Start(s, argv);
  usleep(300'000);
  const Resident r{StatusBytes(m.child->pid(), "VmRSS"),
                   StatusBytes(m.child->pid(), "RssAnon")};
  Stop(s, m);
  return r;
}

std::string MiB(long long bytes) {
  return Fixed(static_cast<double>(bytes) / kMiB, 2, "MiB");
}

void MemoryRows(Session& s, const Command& program, const Command& floor) {
  const Resident m = IdleResidentSet(s, program), f = IdleResidentSet(s, floor);
  const double ratio = static_cast<double>(m.bytes) / static_cast<double>(f.bytes);
  PrintRow("Wayland: resident set at idle", MiB(m.bytes), MiB(f.bytes),
           Fixed(ratio, 2, "x"), "<= 1.05 x floor", ratio <= 1.05);
  Command dressedFloor = floor;
  dressedFloor.push_back("dressed");
  const Resident d = IdleResidentSet(s, dressedFloor);
  const double dressedRatio = static_cast<double>(m.bytes) / static_cast<double>(d.bytes);
  PrintRow("  the same, floor carrying title and pointers", MiB(m.bytes), MiB(d.bytes),
           Fixed(dressedRatio, 2, "x"), "<= 1.05 x floor", dressedRatio <= 1.05);
  PrintRow("  the same, against the fixed goal", MiB(m.bytes), "-", "-", "< 6 MB",
           m.bytes < 6'000'000);
  PrintRow(
      "  of which the program's own (anonymous)", MiB(m.anonymous), MiB(f.anonymous),
      Fixed(static_cast<double>(m.anonymous) / static_cast<double>(f.anonymous), 2, "x"),
      "<= 1 MiB", m.anonymous <= kMiB);
}

// The X11 flood's path: a band at the top of the canvas, never twice in a
// row at the same place.
Point FloodPoint(long i) {
  return {kCanvasX + 10 + static_cast<int>((i * 7) % 400),
          kCanvasY + 10 + static_cast<int>((i * 3) % 50)};
}

// Sends the moves of a stroke begun at FloodPoint(0), never so far
// ahead of the client that sway would cut it off; then the move to the
// sentinel and the release. The pointer's image is part of what grim reads:
// it leaves the sentinel as soon as sway has taken the moves, long before a
// client has.
void Flood(e2e::VirtualPointer& pointer, pid_t client, long moves) {
  // Its copies of the client's sockets go before the client does, or sway
  // would keep its window.
  const Backlog backlog(client);
  for (long i = 1; i <= moves; ++i) {
    const Point p = FloodPoint(i);
    pointer.SendMoveTo(p.x, p.y);
    if (i % kMovesPerSync != 0) continue;
    pointer.Sync();
    while (backlog.Bytes() > kMostUnread) usleep(100);
  }
  pointer.SendMoveTo(kSentinel.x, kSentinel.y);
  pointer.Release();
  pointer.MoveTo(e2e::SwaySession::kWidth - 1, e2e::SwaySession::kHeight - 1);
}

struct Absorption {
  double movesPerSecond, swayCpu, clientCpu;  // CPU in ms per 1000 moves
};

// From the first move of the stroke sent until the mark of the last one,
// on the sentinel, shows.
Absorption Absorb(Session& s, const Command& argv, long moves) {
  e2e::VirtualPointer& pointer = s.sway.pointer();
  pointer.MoveTo(e2e::SwaySession::kWidth - 1, e2e::SwaySession::kHeight - 1);
  Mapped m = Start(s, argv);
  const SwayPixel sentinel(s.sway, kSentinel);
  if (!sentinel.WaitFor(e2e::kWhite, NowMs() + kTimeoutMs)) {
    throw std::runtime_error(argv[0] + " showed no white where the sentinel goes");
  }
  const Point first = FloodPoint(0);
  pointer.MoveTo(first.x, first.y);
  pointer.Press();
  const double swayBefore = CpuMs(s.sway.pid()), clientBefore = CpuMs(m.child->pid());
  const double start = NowMs();
  Flood(pointer, m.child->pid(), moves);
  const std::optional<double> end = sentinel.WaitFor(e2e::kBlack, start + 300'000);
  const double swayCpu = CpuMs(s.sway.pid()) - swayBefore;
  const double clientCpu = CpuMs(m.child->pid()) - clientBefore;
  if (!end) throw std::runtime_error(argv[0] + " never answered the last move");
  Stop(s, m);
  const double thousands = static_cast<double>(moves) / 1000;
  return {static_cast<double>(moves) * 1000 / (*end - start), swayCpu / thousands,
          clientCpu / thousands};
}

void AbsorptionRows(Session& s, const Command& program, const Command& floor) {
  std::vector<double> mine, floors, mineSway, floorSway, mineCpu, floorCpu;
  for (int i = 0; i < Runs(); ++i) {
    const Absorption m = Absorb(s, program, kAbsorbedMoves);
    const Absorption f = Absorb(s, floor, kAbsorbedMoves);
    mine.push_back(m.movesPerSecond);
    floors.push_back(f.movesPerSecond);
    mineSway.push_back(m.swayCpu);
    floorSway.push_back(f.swayCpu);
    mineCpu.push_back(m.clientCpu);
    floorCpu.push_back(f.clientCpu);
  }
  const double m = Median(mine), f = Median(floors);
  PrintRow("Wayland: input absorption, moves/s", Fixed(m, 0, ""), Fixed(f, 0, ""),
           Fixed(m / f, 2, "x"), ">= 0.95 x floor", m >= 0.95 * f);
  const double ms = Median(mineSway), fs = Median(floorSway);
  PrintRow("  sway CPU per 1000 of those moves", Fixed(ms, 1, "ms"), Fixed(fs, 1, "ms"),
           Fixed(ms / fs, 2, "x"), "-", true);
  PrintRow("  client CPU per 1000 of those moves", Fixed(Median(mineCpu), 1, "ms"),
           Fixed(Median(floorCpu), 1, "ms"), "-", "-", true);
}

// Sway's headless output at 1000 Hz while it lasts: at its 60 Hz, frames
// 16.7 ms apart would hold back the program, which draws at its frame
// callbacks, and hide every gap finer than a frame.
class FastOutput {
 public:
  explicit FastOutput(const e2e::SwaySession& sway) : sway_(sway) { Set(1000); }
  ~FastOutput() { Set(60); }
  FastOutput(const FastOutput&) = delete;
  FastOutput& operator=(const FastOutput&) = delete;

 private:
  void Set(int hz) const {
    const std::string mode = std::to_string(e2e::SwaySession::kWidth) + "x" +
                             std::to_string(e2e::SwaySession::kHeight) + "@" +
                             std::to_string(hz) + "Hz";
    if (!sway_.Command("output HEADLESS-1 mode --custom " + mode) && hz != 60) {
      throw std::runtime_error("sway took no output mode of " + mode);
    }
  }
  const e2e::SwaySession& sway_;
};

// The bench at real-time priority while it lasts, its children not: a look
// requested late, after a stall of the bench's own, would time a piece by a
// later frame. Without the right to it the bench runs as it was.
class PromptObserver {
 public:
  PromptObserver() {
    const sched_param fifo{.sched_priority = 1};
    raised_ = sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &fifo) == 0;
    if (!raised_) std::fprintf(stderr, "bench: pacing seen at normal priority\n");
  }
  ~PromptObserver() {
    const sched_param normal{.sched_priority = 0};
    if (raised_) sched_setscheduler(0, SCHED_OTHER, &normal);
  }
  PromptObserver(const PromptObserver&) = delete;
  PromptObserver& operator=(const PromptObserver&) = delete;

 private:
  bool raised_ = false;
};

std::vector<double> ProgramReplay(Session& s, ScreenCopy& screen,
                                  const Command& program) {
  Mapped m = Start(s, program);
  e2e::VirtualPointer& pointer = s.sway.pointer();
  WaitForBlankCanvas(pointer, screen, kCanvas, kReplayedSegments - 1);
  DrawPathOnSway(pointer, screen, kCanvas, kReplayedSegments);
  std::vector<double> shown =
      WatchReplayOnSway(pointer, screen, kCanvas, kReplayedSegments - 1, kPlay);
  Stop(s, m);
  return shown;
}

std::vector<double> FloorReplay(Session& s, ScreenCopy& screen, Command floor) {
  for (const int arg : {kCanvasX, kCanvasY, kReplayedSegments}) {
    floor.push_back(std::to_string(arg));
  }
  Mapped m = Start(s, floor);
  e2e::VirtualPointer& pointer = s.sway.pointer();
  WaitForBlankCanvas(pointer, screen, kCanvas, kReplayedSegments - 1);
  std::vector<double> shown =
      WatchReplayOnSway(pointer, screen, kCanvas, kReplayedSegments - 1, kFloorPress);
  Stop(s, m);
  return shown;
}

// Half as many runs as the other figures: each replay lasts some 8 s.
void PacingRows(Session& s, const Command& program, const Command& floor) {
  const FastOutput fast(s.sway);
  const PromptObserver prompt;
  ScreenCopy screen(s.sway, kCanvasX, kCanvasY, kCanvasWidth, kCanvasHeight);
  Pacing mine, floors;
  for (int i = 0; i < (Runs() + 1) / 2; ++i) {
    mine.Add(ProgramReplay(s, screen, program));
    floors.Add(FloorReplay(s, screen, floor));
  }
  PrintPacing("Wayland: ", mine, floors, false);
}

bool Wanted(std::string_view rows) {
  const char* wanted = std::getenv("VESKARO_BENCH_WAYLAND_ROWS");
  if (wanted == nullptr || *wanted == '\0') return true;
  const std::string list = "," + std::string(wanted) + ",";
  return list.find("," + std::string(rows) + ",") != std::string::npos;
}

int Wayland(const Command& program, const Command& floorStart, const Command& floorInput,
            const Command& floorPacing) {
  Session s;
  if (Wanted("start")) StartUpRows(s, program, floorStart);
  if (Wanted("memory")) MemoryRows(s, program, floorStart);
  if (Wanted("absorption")) AbsorptionRows(s, program, floorInput);
  if (Wanted("pacing")) PacingRows(s, program, floorPacing);
  return 0;
}

}  // namespace

}  // namespace veskaro::bench

int main(int argc, char** argv) {
  using namespace veskaro::bench;
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: veskaro_wayland_bench PROGRAM FLOOR_START FLOOR_INPUT "
                 "FLOOR_PACING\n");
    return 2;
  }
  const Command floorInput{argv[3], std::to_string(kSentinel.x),
                           std::to_string(kSentinel.y)};
  try {
    return Wayland({argv[1]}, {argv[2]}, floorInput, {argv[4]});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench: %s\n", e.what());
    return 2;
  }
}
