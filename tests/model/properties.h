#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "real_stack.h"
#include "reference_model.h"

namespace veskaro::model {

// What a session must show, said in terms of its events and of what was drawn
// rather than of the recorder's fields: nothing is drawn while events are held
// back; a press shows a dot; while a stroke is open each move and the release
// draw the piece from the pen to the pointer and add it to the recording; a
// replay wipes, then draws the recording as it stood at the click, one piece a
// tick, and stops the timer on the tick after the last; a clear stops the
// timer, wipes and forgets. It keeps no mode: a stroke is open from a press
// that is not during a replay to the release, or to "play" or "clear".
//
// It covers what the platform can deliver: the created event once, first, and
// ticks only from a set timer; `Feed` drops the rest.
class PropertyOracle {
 public:
  struct Piece {
    std::int32_t x1, y1, x2, y2;
    friend bool operator==(const Piece&, const Piece&) = default;
  };

  // Raises the created event on the stack, as the start-up does.
  explicit PropertyOracle(RealStack& stack);

  // Applies the input to the stack, unless the platform cannot give it, and
  // returns what it broke; empty when nothing.
  std::string Feed(const Input& input);
  // Compares the whole recording with the one the events call for.
  std::string CheckRecording() const;

  const std::vector<Piece>& recording() const { return recording_; }
  std::int64_t replaysCompleted() const { return replaysCompleted_; }

 private:
  // Nothing can add to the recording or change it while a replay runs, so
  // the replay is held to the recording as it stands.
  struct Replay {
    std::vector<Piece> drawn;
    std::int64_t ticks = 0;
  };

  static bool Deliverable(const Input& input);
  std::string Delivered(const Input& input, const std::vector<Call>& calls);
  std::string Pointer(const Input& input, const std::vector<Call>& calls);
  std::string Play(const std::vector<Call>& calls);
  std::string Clear(const std::vector<Call>& calls);
  std::string Tick(const std::vector<Call>& calls);

  RealStack& stack_;
  std::int32_t held_ = 0;
  struct Spot {
    std::int32_t x, y;
  };
  std::optional<Spot> pen_;  // only while a stroke is open
  std::vector<Piece> recording_;
  std::optional<Replay> replay_;
  std::int64_t replaysCompleted_ = 0;
};

}  // namespace veskaro::model
