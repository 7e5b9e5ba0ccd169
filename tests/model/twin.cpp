/*
 * Runs the real stack and the reference model side by side on the same inputs and reports where
 * they part. Apply feeds one input to both, then Compare matches the real calls taken since the
 * last step against the model's logged calls, clears the model's list, and adds any difference in
 * recorder, timer and suspension state. Both sides start with the timer's window created and end
 * with Finish destroying it.
 */
#include "twin.h"

#include <sstream>
#include <vector>

namespace veskaro::model {

namespace {

// The separator goes in once out holds more than the bracket, so two calls read "[a; b]" and none
// read "[]".
std::string Join(const std::vector<Call>& calls) {
  std::string out = "[";
  for (const Call& c : calls) out += (out.size() > 1 ? "; " : "") + ToString(c);
  return out + "]";
}

}  // namespace

// Matches RealStack's constructor, which announces the timer's window to the real timer.
Twin::Twin() { model_.TimerWindowCreated(); }

std::string Twin::Apply(const Input& in) {
  real_.Apply(in);
  switch (in.kind) {
    case Input::Raise:
      model_.Raise(in.element, in.event, in.x, in.y);
      break;
    case Input::PlatformTick:
      // The model's running flag stands for a set platform timer, the same condition
      // RealStack::Apply checks.
      if (model_.running) model_.Raise(Element::Clock1, EventKind::Tick);
      break;
    case Input::Suspend:
      model_.Suspend();
      break;
    case Input::Resume:
      model_.Resume();
      break;
  }
  return Compare();
}

std::string Twin::Finish() {
  real_.Finish();
  model_.TimerWindowDestroyed();
  return Compare();
}

std::string Twin::Compare() {
  std::string diff;
  const std::vector<Call> calls = real_.TakeCalls();
  // Whole ordered lists are compared; the model's list is cleared either way, as TakeCalls already
  // emptied the real one, so the next step starts fresh.
  if (calls != model_.calls) {
    diff = "calls: real " + Join(calls) + ", model " + Join(model_.calls) + "\n";
  }
  model_.calls.clear();
  return diff + CompareState();
}

Twin::State Twin::RealState() const {
  const Recorder& recorder = real_.recorder();
  const Recording& rec = recorder.recording();
  State s{static_cast<int>(recorder.mode()),
          recorder.lastPoint().x,
          recorder.lastPoint().y,
          rec.Count(),
          {},
          recorder.playPosition(),
          real_.timer().period(),
          real_.timer().running(),
          real_.PlatformTimerSet(),
          real_.Suspended()};
  if (s.count > 0) {
    // At(Count()) is the newest segment; with no segments last stays zero-filled on both sides.
    const Segment& last = rec.At(rec.Count());
    s.last = {last.start.x, last.start.y, last.end.x, last.end.y};
  }
  return s;
}

Twin::State Twin::ModelState() const {
  const ReferenceModel& m = model_;
  State s{
      m.mode,    m.lastX,         m.lastY,  static_cast<std::int64_t>(m.recording.size()),
      {},        m.playPosition,  m.period, m.running,
      m.running, m.suspension > 0};
  if (s.count > 0) s.last = m.recording.back();
  return s;
}

std::string Twin::CompareState() const {
  const State real = RealState(), expected = ModelState();
  // Only on a mismatch is a report built, with one line for each field that differs.
  if (real == expected) return {};
  std::ostringstream out;
  // Segments are shown through Call's ToString so they read like logged line calls.
  auto line = [](const ReferenceModel::Line& l) {
    return ToString(Call{Call::Line, l.x1, l.y1, l.x2, l.y2});
  };
  auto check = [&out](const char* what, auto r, auto e) {
    if (r != e) out << what << ": real " << r << ", model " << e << "\n";
  };
  check("mode", real.mode, expected.mode);
  check("lastPoint.x", real.lastX, expected.lastX);
  check("lastPoint.y", real.lastY, expected.lastY);
  check("count", real.count, expected.count);
  check("last segment", line(real.last), line(expected.last));
  check("playPosition", real.playPosition, expected.playPosition);
  check("period", real.period, expected.period);
  check("running", real.running, expected.running);
  check("platform timer set", real.platformSet, expected.platformSet);
  check("suspended", real.suspended, expected.suspended);
  return out.str();
}

}  // namespace veskaro::model
