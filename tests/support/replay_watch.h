#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "tests/support/image.h"
#include "tests/support/wait.h"

namespace veskaro::e2e {

// What was seen of a replay, once "play" has been clicked on a drawing: the
// canvas first changes (it is wiped), then comes back to exactly the drawing.
struct ReplaySeen {
  bool wiped = false;
  bool back = false;
  // Empty when it did both; else what was missing, for a failure message.
  std::string Fault() const;
};

// Watches the canvas, as `capture` reads it, until the replay is back or the
// limit passes; `onTheWay` sees every picture taken while it is not.
ReplaySeen WatchReplay(const std::function<Image()>& capture, const Image& drawing,
                       std::chrono::milliseconds limit = kPatience,
                       const std::function<void(const Image&)>& onTheWay = {});

}  // namespace veskaro::e2e
