/*
 * Holds the real stack to what each input may draw, with no second model of the recorder. Feed
 * drops what the platform cannot deliver, applies the rest, drains the calls that one input made
 * and routes them to Pointer, Play, Clear or Tick. Those compare the calls with the oracle's own
 * pen, recording and replay, and return what broke as text, empty when nothing. CheckRecording
 * then compares the recorder's segments with the pieces the events added. The stack has to be
 * driven only through the oracle, or the drained calls and its state fall out of step.
 */
#include "properties.h"

#include <algorithm>
#include <sstream>

namespace veskaro::model {

namespace {

using Piece = PropertyOracle::Piece;

// Only the Line calls, in order; calls of any other kind are dropped, so callers count those
// separately.
std::vector<Piece> Lines(const std::vector<Call>& calls) {
  std::vector<Piece> lines;
  for (const Call& c : calls) {
    if (c.kind == Call::Line) lines.push_back({c.a, c.b, c.c, c.d});
  }
  return lines;
}

long Count(const std::vector<Call>& calls, Call::Kind kind) {
  return std::count_if(calls.begin(), calls.end(),
                       [kind](const Call& c) { return c.kind == kind; });
}

bool Touches(const std::vector<Call>& calls, Call::Kind kind) {
  return Count(calls, kind) > 0;
}

std::string Show(const std::vector<Call>& calls) {
  std::string out = "[";
  // "; " goes in from the second call on: out holds more than "[" once one call is in, so two
  // calls give "[a; b]".
  for (const Call& c : calls) out += (out.size() > 1 ? "; " : "") + ToString(c);
  return out + "]";
}

std::string Show(const Piece& p) {
  return ToString({Call::Line, p.x1, p.y1, p.x2, p.y2});
}

// Empty means nothing broke; a call of any kind is reported.
std::string Nothing(const char* when, const std::vector<Call>& calls) {
  if (calls.empty()) return {};
  return std::string(when) + " made calls: " + Show(calls);
}

// Exactly the one line and nothing else.
std::string Drew(const char* what, const Piece& line, const std::vector<Call>& calls) {
  // The size check is needed because Lines drops other kinds: a line with a Clear beside it would
  // pass on lines alone.
  if (calls.size() == 1 && Lines(calls) == std::vector<Piece>{line}) return {};
  return std::string(what) + " should draw only " + Show(line) + ", made " + Show(calls);
}

}  // namespace

// The start-up's calls are drained here so that the first Feed is not charged with them;
// Deliverable drops any later created event, so it comes only once.
PropertyOracle::PropertyOracle(RealStack& stack) : stack_(stack) {
  stack_.Apply({Input::Raise, Element::MainWindow, EventKind::Created});
  stack_.TakeCalls();
}

// Suspend, Resume and PlatformTick always pass; a raised created event or Clock1 tick is dropped,
// so ticks reach the oracle only as PlatformTick.
bool PropertyOracle::Deliverable(const Input& in) {
  if (in.kind != Input::Raise) return true;
  const bool created =
      in.element == Element::MainWindow && in.event == EventKind::Created;
  const bool tick = in.element == Element::Clock1 && in.event == EventKind::Tick;
  return !created && !tick;
}

std::string PropertyOracle::Feed(const Input& in) {
  if (!Deliverable(in)) return {};
  stack_.Apply(in);
  const std::vector<Call> calls = stack_.TakeCalls();
  switch (in.kind) {
    case Input::Suspend:
      // Suspends nest: held_ counts them, and a Resume takes one off only while held_ is above
      // zero, because held_ > 0 is 1 or 0. Two suspends need two resumes, and a resume at zero
      // leaves zero.
      ++held_;
      return Nothing("suspending", calls);
    case Input::Resume:
      held_ -= held_ > 0;
      return Nothing("resuming", calls);
    case Input::PlatformTick:
    case Input::Raise:
      break;
  }
  // While held, even a click or press must draw nothing, and the oracle's state stays as it was,
  // so a press held back opens no stroke.
  if (held_ > 0) return Nothing("an event while held back", calls);
  return Delivered(in, calls);
}

std::string PropertyOracle::Delivered(const Input& in, const std::vector<Call>& calls) {
  if (in.kind == Input::PlatformTick) return Tick(calls);
  const bool clicked = in.event == EventKind::Clicked;
  if (clicked && in.element == Element::Button2) return Play(calls);
  if (clicked && in.element == Element::Button1) return Clear(calls);
  const bool pointer = in.event == EventKind::LeftDown ||
                       in.event == EventKind::MouseMove || in.event == EventKind::LeftUp;
  if (pointer && in.element == Element::Canvas1) return Pointer(in, calls);
  return Nothing("an event without a handler", calls);
}

std::string PropertyOracle::Pointer(const Input& in, const std::vector<Call>& calls) {
  // During a replay, canvas input draws nothing and leaves the pen and the recording as they are.
  if (replay_) return Nothing("canvas input during a replay", calls);
  const Spot at{in.x, in.y};
  if (in.event == EventKind::LeftDown) {
    // A press only draws its dot and adds nothing to the recording; a press during an open stroke
    // moves the pen there.
    pen_ = at;
    return Drew("a press", {at.x, at.y, at.x, at.y}, calls);
  }
  if (!pen_) return Nothing("a move or release with no stroke open", calls);
  const Piece piece{pen_->x, pen_->y, at.x, at.y};
  // The piece goes in before a release closes the stroke: Press(1,1), Move(2,2), Release(4,4)
  // records 1,1 to 2,2 and 2,2 to 4,4.
  recording_.push_back(piece);
  pen_ = at;
  if (in.event == EventKind::LeftUp) pen_.reset();
  return Drew(in.event == EventKind::LeftUp ? "a release" : "a move", piece, calls);
}

std::string PropertyOracle::Play(const std::vector<Call>& calls) {
  std::ostringstream broken;
  if (!Lines(calls).empty() || Count(calls, Call::Clear) != 1)
    broken << "play should wipe once and draw nothing, made " << Show(calls) << "\n";
  // A play during a replay must neither kill nor set the timer, but it still wipes and starts
  // over.
  if (replay_ &&
      (Touches(calls, Call::PlatformKill) || Touches(calls, Call::PlatformSet)))
    broken << "play during a replay restarted the timer: " << Show(calls) << "\n";
  if (!stack_.PlatformTimerSet()) broken << "play left the timer stopped\n";
  // Ends any open stroke and starts a fresh replay at tick zero, held to the recording as it
  // stands now.
  pen_.reset();
  replay_ = Replay{};
  return broken.str();
}

std::string PropertyOracle::Clear(const std::vector<Call>& calls) {
  std::ostringstream broken;
  if (!Lines(calls).empty() || Count(calls, Call::Clear) != 1)
    broken << "clear should wipe once and draw nothing, made " << Show(calls) << "\n";
  if (stack_.PlatformTimerSet()) broken << "clear left the timer running\n";
  pen_.reset();
  replay_.reset();
  recording_.clear();
  return broken.str();
}

// The k-th tick of a replay of n pieces draws piece k for k <= n; tick n + 1
// draws nothing and stops the timer, and by then the replay has drawn
// exactly the recording, in order.
std::string PropertyOracle::Tick(const std::vector<Call>& calls) {
  if (!replay_) return Nothing("a tick with no replay running", calls);
  Replay& r = *replay_;
  ++r.ticks;
  const std::vector<Piece> lines = Lines(calls);
  std::ostringstream broken;
  if (Touches(calls, Call::Clear)) broken << "tick " << r.ticks << " wiped the canvas\n";
  if (lines.size() > 1) broken << "tick " << r.ticks << " drew " << Show(calls) << "\n";
  r.drawn.insert(r.drawn.end(), lines.begin(), lines.end());
  // The replay is over once the stack's timer is no longer set after this tick.
  const bool over = !stack_.PlatformTimerSet();
  const auto n = static_cast<std::int64_t>(recording_.size());
  if (!over && r.ticks > n)
    broken << "tick " << r.ticks << " of " << n << " pieces goes on\n";
  if (!over) return broken.str();
  // With 3 pieces, ticks 1 to 3 draw one each and tick 4 stops the timer, so ticks must be n + 1;
  // an empty recording ends on tick 1.
  if (r.ticks != n + 1)
    broken << "a replay of " << n << " pieces ended on tick " << r.ticks << "\n";
  if (!lines.empty()) broken << "the last tick drew " << Show(calls) << "\n";
  if (r.drawn != recording_) {
    broken << "the replay drew " << r.drawn.size() << " pieces, not the recording of "
           << n;
    const auto [drawn, expected] = std::mismatch(r.drawn.begin(), r.drawn.end(),
                                                 recording_.begin(), recording_.end());
    // When one list is a prefix of the other, only the sizes are reported.
    if (drawn != r.drawn.end() && expected != recording_.end())
      broken << "; piece " << (drawn - r.drawn.begin()) + 1 << " was " << Show(*drawn)
             << " for " << Show(*expected);
    broken << "\n";
  }
  // The replay is closed and counted even when it broke something.
  replay_.reset();
  ++replaysCompleted_;
  return broken.str();
}

std::string PropertyOracle::CheckRecording() const {
  const Recording& real = stack_.recorder().recording();
  std::vector<Piece> pieces;
  // The recorder's segments are indexed from 1 to Count(), and each is turned into a piece.
  for (std::int32_t i = 1; i <= real.Count(); ++i) {
    const Segment& s = real.At(i);
    pieces.push_back({s.start.x, s.start.y, s.end.x, s.end.y});
  }
  if (pieces == recording_) return {};
  std::ostringstream out;
  out << "the recording holds " << pieces.size() << " pieces, the events made "
      << recording_.size();
  const auto [got, wanted] =
      std::mismatch(pieces.begin(), pieces.end(), recording_.begin(), recording_.end());
  if (got != pieces.end() && wanted != recording_.end())
    out << "; piece " << (got - pieces.begin()) + 1 << " is " << Show(*got) << " for "
        << Show(*wanted);
  return out.str() + "\n";
}

}  // namespace veskaro::model
