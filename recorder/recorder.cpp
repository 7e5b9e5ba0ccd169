/*
 * Keeps the recorder's mode and drives drawing and playback from events. A press enters Drawing,
 * each move or release draws and records the segment from the last pen position, and a release
 * returns to Ready. Play clears the canvas and starts the timer, whose ticks redraw the recorded
 * segments in order.
 */
#include "recorder/recorder.h"

#include <new>

namespace veskaro {

namespace {

// Builds a zeroed Point in a block taken from the given memory; Release later gives that block
// back through Free.
Point* NewPoint(Memory& memory) { return new (memory.Allocate(sizeof(Point))) Point{}; }

}  // namespace

Recorder::Recorder(ScreenPort& screen, Memory& memory)
    : screen_(screen),
      lastPoint_(NewPoint(memory), Release{&memory}),
      recording_(memory) {}

Recorder::~Recorder() { OnProgramExit(); }

void Recorder::OnWindowCreated() { mode_ = RecorderMode::Ready; }

void Recorder::OnCanvasLeftDown(std::int32_t x, std::int32_t y, std::int32_t /*keys*/) {
  // A press during playback is ignored.
  if (mode_ == RecorderMode::Playing) return;
  *lastPoint_ = Point{x, y};
  mode_ = RecorderMode::Drawing;
  screen_.DrawLine(x, y, x, y);
}

void Recorder::OnCanvasMouseMove(std::int32_t x, std::int32_t y, std::int32_t /*keys*/) {
  if (mode_ != RecorderMode::Drawing) return;
  DrawAndRecord(Point{x, y});
  *lastPoint_ = Point{x, y};
}

void Recorder::OnCanvasLeftUp(std::int32_t x, std::int32_t y, std::int32_t /*keys*/) {
  if (mode_ != RecorderMode::Drawing) return;
  DrawAndRecord(Point{x, y});
  mode_ = RecorderMode::Ready;
}

void Recorder::OnPlayClicked() {
  playPosition_ = 0;
  mode_ = RecorderMode::Playing;
  screen_.ClearCanvas();
  screen_.SetTimerPeriod(kPlaybackPeriodMs);
}

void Recorder::OnClearClicked() {
  screen_.SetTimerPeriod(0);
  screen_.ClearCanvas();
  recording_.DiscardAll();
  mode_ = RecorderMode::Ready;
}

void Recorder::OnTimerTick() {
  // The position grows before the check: with Count() 3, ticks draw positions 1, 2 and 3, and the
  // fourth tick stops the timer.
  ++playPosition_;
  if (playPosition_ > recording_.Count()) {
    screen_.SetTimerPeriod(0);
    mode_ = RecorderMode::Ready;
    return;
  }
  const Segment& s = recording_.At(playPosition_);
  screen_.DrawLine(s.start.x, s.start.y, s.end.x, s.end.y);
}

void Recorder::OnProgramExit() noexcept {
  lastPoint_.reset();
  recording_.DiscardAll();
}

// The pen position is read before anything is appended, so each segment starts where the previous
// one ended.
void Recorder::DrawAndRecord(Point to) {
  const Point from = *lastPoint_;
  screen_.DrawLine(from.x, from.y, to.x, to.y);
  recording_.Append(Segment{from, to});
}

}  // namespace veskaro
