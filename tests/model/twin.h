#pragma once

#include <cstdint>
#include <string>

#include "real_stack.h"
#include "reference_model.h"

namespace veskaro::model {

// The real dispatcher, recorder and timer beside the reference model, fed the
// same inputs and compared after each.
class Twin {
 public:
  Twin();

  // Empty when both agree on the calls made and on the state after them;
  // otherwise what differs.
  std::string Apply(const Input& input);
  // The timer's window goes away with the main window.
  std::string Finish();

  const ReferenceModel& reference() const { return model_; }
  const RealStack& real() const { return real_; }

 private:
  // What both sides are compared on besides their calls.
  struct State {
    int mode;
    std::int32_t lastX, lastY;
    std::int64_t count;
    ReferenceModel::Line last;  // the newest segment, when there is one
    std::int32_t playPosition, period;
    bool running, platformSet, suspended;
    friend bool operator==(const State&, const State&) = default;
  };

  std::string Compare();
  State RealState() const;
  State ModelState() const;
  std::string CompareState() const;

  ReferenceModel model_;
  RealStack real_;
};

}  // namespace veskaro::model
