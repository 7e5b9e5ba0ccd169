/*
 * Decides whether a replay happened by polling captures against the finished drawing. Any
 * differing picture marks the canvas as wiped, and only a later exact match counts as coming back.
 */
#include "tests/support/replay_watch.h"

namespace veskaro::e2e {

std::string ReplaySeen::Fault() const {
  if (!wiped) return "the canvas never changed after play: no replay";
  if (!back) return "the replay never came back to the drawing";
  return {};
}

ReplaySeen WatchReplay(const std::function<Image()>& capture, const Image& drawing,
                       std::chrono::milliseconds limit,
                       const std::function<void(const Image&)>& onTheWay) {
  ReplaySeen seen;
  seen.back = WaitUntil(
      [&] {
        const Image now = capture();
        // A match before any difference means the replay has not started, so the wait goes on;
        // after a difference, it ends the wait.
        if (now.Differences(drawing) == 0) return seen.wiped;
        seen.wiped = true;
        if (onTheWay) onTheWay(now);
        return false;
      },
      limit);
  return seen;
}

}  // namespace veskaro::e2e
