#include "sway_replay.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "clock.h"
#include "zigzag.h"

namespace veskaro::bench {

namespace {

constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

Point Midpoint(Point canvas, int piece) {
  const Point a = ZigzagPoint(piece - 1), b = ZigzagPoint(piece);
  return {canvas.x + (a.x + b.x) / 2, canvas.y + (a.y + b.y) / 2};
}

void MoveOff(e2e::VirtualPointer& pointer) {
  pointer.MoveTo(e2e::SwaySession::kWidth - 1, e2e::SwaySession::kHeight - 1);
}

// Waits up to 10 s for a frame that shows `colour` at the midpoint of each
// of the first `pieces` pieces; throws saying `what` failed, and where.
void WaitForPath(ScreenCopy& screen, Point canvas, int pieces, std::uint32_t colour,
                 const std::string& what) {
  const double deadline = NowMs() + 10'000;
  for (bool changed = false;; changed = true) {
    const bool late = screen.Next(changed, deadline) < 0;
    int piece = 1;
    while (piece <= pieces && screen.At(Midpoint(canvas, piece)) == colour) ++piece;
    if (piece > pieces) return;
    if (late) {
      char seen[16];
      std::snprintf(seen, sizeof seen, "%06X", screen.At(Midpoint(canvas, piece)));
      throw std::runtime_error(what + ": piece " + std::to_string(piece) + " of " +
                               std::to_string(pieces) + " shows " + seen);
    }
  }
}

}  // namespace

void WaitForBlankCanvas(e2e::VirtualPointer& pointer, ScreenCopy& screen, Point canvas,
                        int pieces) {
  MoveOff(pointer);
  WaitForPath(screen, canvas, pieces, kWhite, "the window showed no blank canvas");
}

// The moves go as fast as sway takes them: the program handles each motion
// event on its own, and a replay of merged pieces would miss midpoints.
void DrawPathOnSway(e2e::VirtualPointer& pointer, ScreenCopy& screen, Point canvas,
                    int segments) {
  const Point start = ZigzagPoint(0);
  pointer.MoveTo(canvas.x + start.x, canvas.y + start.y);
  pointer.Press();
  for (int i = 1; i < segments; ++i) {
    const Point p = ZigzagPoint(i);
    pointer.MoveTo(canvas.x + p.x, canvas.y + p.y);
  }
  pointer.Release();
  MoveOff(pointer);
  WaitForPath(screen, canvas, segments - 1, kBlack, "the program missed a move");
}

std::vector<double> WatchReplayOnSway(e2e::VirtualPointer& pointer, ScreenCopy& screen,
                                      Point canvas, int pieces, Point at) {
  pointer.MoveTo(at.x, at.y);
  pointer.Click();
  const double deadline = NowMs() + 1000 + 30.0 * pieces;
  std::vector<double> shown;
  bool wiped = false;
  while (static_cast<int>(shown.size()) < pieces) {
    const double committed = screen.Next(true, deadline);
    if (committed < 0) {
      throw std::runtime_error("the replay stopped after " +
                               std::to_string(shown.size()) + " pieces");
    }
    // What showed before the wipe is the old drawing; the last piece is the
    // latest to be drawn again.
    if (!wiped) {
      wiped = screen.At(Midpoint(canvas, 1)) == kWhite ||
              screen.At(Midpoint(canvas, pieces)) == kWhite;
      if (!wiped) continue;
    }
    for (int piece = static_cast<int>(shown.size()) + 1; piece <= pieces; ++piece) {
      if (screen.At(Midpoint(canvas, piece)) != kBlack) break;
      shown.push_back(committed);
    }
  }
  return shown;
}

}  // namespace veskaro::bench
