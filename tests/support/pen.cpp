#include "tests/support/pen.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "tests/support/wait.h"

namespace veskaro::e2e {

namespace {

// Spots 14 pixels apart: never the second press of a double click.
constexpr int kFenceSpacing = 14;
constexpr int kFenceSpots = 448 / kFenceSpacing;
// How long one fence click may go unanswered before the next is tried. A
// slow answer costs only an extra dot; it decides nothing about the program.
constexpr std::chrono::milliseconds kFenceTry{300};

class SessionTarget final : public PenTarget {
 public:
  explicit SessionTarget(Session& session) : session_(session) {}
  void MoveTo(Point p) override { session_.input().MoveTo(session_.FromCanvas(p)); }
  void Press() override { session_.input().Press(); }
  void Release() override { session_.input().Release(); }
  bool Black(Point p) override {
    const Point at = session_.FromCanvas(p);
    return Capture(session_.x(), {at.x, at.y, 1, 1}).At({0, 0}) == kBlack;
  }

 private:
  Session& session_;
};

}  // namespace

Pen::Pen(Session& session)
    : own_(std::make_unique<SessionTarget>(session)), target_(*own_) {}
Pen::~Pen() = default;

void Pen::MoveTo(Point p) { target_.MoveTo(p); }

void Pen::PressAt(Point p) {
  MoveTo(p);
  target_.Press();
}

void Pen::Release() { target_.Release(); }

void Pen::DrawTo(Point p, Point witness) {
  if (Black(witness)) {
    std::ostringstream message;
    message << "DrawTo " << p << ": " << witness << " is black already";
    throw std::logic_error(message.str());
  }
  MoveTo(p);
  AwaitInk(witness);
}

void Pen::AwaitInk(Point p) {
  if (!WaitUntil([&] { return Black(p); })) {
    std::ostringstream message;
    message << "no ink ever showed at " << p << " on the canvas";
    throw std::runtime_error(message.str());
  }
}

void Pen::Stroke(const std::vector<Point>& points) {
  PressAt(points.front());
  // The press draws a dot; a picture taken after the stroke must hold it,
  // also for a stroke of one point, where no later move waits for ink.
  AwaitInk(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) DrawTo(points[i]);
  Release();
}

void Pen::Fence() {
  FenceWhile([] { return true; });
}

bool Pen::FenceWhile(const std::function<bool()>& holds) {
  while (fenceSpots_ < kFenceSpots) {
    const Point spot{kFenceSpacing / 2 + kFenceSpacing * fenceSpots_++,
                     kFenceStrip.y + kFenceStrip.height / 2};
    PressAt(spot);
    Release();
    bool broken = false;
    WaitUntil(
        [&] {
          broken = !holds();
          return broken || Black(spot);
        },
        kFenceTry);
    if (broken) return false;
    // What came before the dot shows with it at the latest: a change that
    // came with it in one frame, after the last look, is seen here.
    if (Black(spot)) return holds();
  }
  throw std::runtime_error("the canvas took no click for the whole fence strip");
}

std::vector<Point> Line(Point a, Point b, int step) {
  const int dx = b.x - a.x, dy = b.y - a.y;
  const int steps = std::max(std::abs(dx), std::abs(dy)) / step;
  std::vector<Point> points;
  for (int i = 0; i <= steps; ++i) {
    points.push_back(
        {a.x + dx * i / std::max(steps, 1), a.y + dy * i / std::max(steps, 1)});
  }
  return points;
}

std::vector<Point> Zigzag(int count) {
  constexpr int kStep = 5, kPerRow = 84, kRowPitch = 10;
  std::vector<Point> path;
  for (int i = 0; i < count; ++i) {
    const int row = i / (kPerRow + 1), column = i % (kPerRow + 1);
    const int x = row % 2 == 0 ? column : kPerRow - column;
    path.push_back({10 + kStep * x, 10 + kRowPitch * row + kStep * (i % 2)});
  }
  return path;
}

}  // namespace veskaro::e2e
