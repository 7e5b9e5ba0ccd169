/*
 * Finds and drives a program's main window on a display where no Session tracks it. Screen places
 * come from the window's current root position plus layout::kCanvas, with no DPI scaling, and are
 * read afresh on every call, so a moved window is followed and a vanished one raises
 * runtime_error. Strokes and clicks go through the given Input. The process behind the window is
 * found through its _NET_WM_PID, and its memory figures are read from /proc.
 */
#include "tests/support/program_window.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/support/layout.h"
#include "tests/support/x_windows.h"

namespace veskaro::e2e {

namespace {

// Reads one screen pixel under the canvas point; the canvas place is recomputed each time.
bool Black(const XDisplay& x, Window main, Point canvas) {
  const Rect c = CanvasOnScreen(x, main);
  return Capture(x, {c.x + canvas.x, c.y + canvas.y, 1, 1}).At({0, 0}) == kBlack;
}

void MoveOnCanvas(const XDisplay& x, Input& input, Window main, Point p) {
  const Rect c = CanvasOnScreen(x, main);
  input.MoveTo({c.x + p.x, c.y + p.y});
}

bool Known(const std::vector<Window>& known, Window w) {
  for (const Window k : known) {
    if (k == w) return true;
  }
  return false;
}

}  // namespace

// Polls until a qualifying window turns up; `found` lives outside the lambda, so once set it ends
// the wait.
Window WaitForMainWindow(const XDisplay& x, const std::vector<Window>& known,
                         std::chrono::milliseconds limit) {
  Window found = None;
  const bool shown = WaitUntil(
      [&] {
        for (const Window w : FindWindowsByTitle(x, layout::kTitle)) {
          if (Known(known, w) || !IsShown(x, w)) continue;
          // A window counts only when its whole canvas is white; windows listed in `known` (such
          // as a first program's) are skipped. If several qualify in one pass, the last one in
          // tree order is kept.
          if (CaptureCanvas(x, w).All(kWhite)) found = w;
        }
        return found != None;
      },
      limit);
  if (!shown) throw std::runtime_error("no new main window with a white canvas appeared");
  return found;
}

Rect CanvasOnScreen(const XDisplay& x, Window main) {
  const std::optional<Rect> client = RootRect(x, main);
  if (!client) throw std::runtime_error("the main window is gone");
  return layout::kCanvas.Moved({client->x, client->y});
}

Image CaptureCanvas(const XDisplay& x, Window main) {
  return Capture(x, CanvasOnScreen(x, main));
}

// The path must hold at least one point, since front() is taken unchecked.
void Stroke(const XDisplay& x, Input& input, Window main, const Path& path) {
  MoveOnCanvas(x, input, main, path.front());
  input.Press();
  for (std::size_t i = 1; i < path.size(); ++i) {
    MoveOnCanvas(x, input, main, path[i]);
    // Waiting for the pixel under each point to turn black before the next move keeps every move a
    // separate event; throws after kPatience with no ink.
    if (!WaitUntil([&] { return Black(x, main, path[i]); })) {
      throw std::runtime_error("a move of the stroke drew nothing");
    }
  }
  input.Release();
}

// The point is in client-area coordinates, not canvas ones; nothing waits after the release.
void ClickAt(const XDisplay& x, Input& input, Window main, Point client) {
  const std::optional<Rect> at = RootRect(x, main);
  if (!at) throw std::runtime_error("the main window is gone");
  input.MoveTo({at->x + client.x, at->y + client.y});
  input.Press();
  input.Release();
}

// Only the first value of the property is used.
pid_t ProgramPid(const XDisplay& x, Window main) {
  const std::vector<unsigned long> pid =
      x.Cardinals(main, x.Atom("_NET_WM_PID"), XA_CARDINAL);
  if (pid.empty()) throw std::runtime_error("the main window names no _NET_WM_PID");
  return static_cast<pid_t>(pid[0]);
}

// Tokens are read whitespace-separated, so the "kB" units are skipped as names. For example,
// "VmRSS:  1234 kB" gives 1234 × 1024 = 1263616.
long long StatusBytes(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const std::string wanted = std::string(field) + ":";
  std::string name;
  long long kib = 0;
  while (status >> name) {
    // If the file cannot be opened, the field is missing or its number does not parse, the stream
    // fails and -1 is returned.
    if (name == wanted && status >> kib) return kib * 1024;
  }
  return -1;
}

}  // namespace veskaro::e2e
