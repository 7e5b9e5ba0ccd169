#pragma once

#include <string>
#include <vector>

#include "stats.h"

namespace veskaro::bench {

// The figures of one client's replays: the median of each over the runs,
// but the shortest and longest gaps of all runs.
struct Pacing {
  std::vector<Gaps> of500, of200;

  // The moments each piece of one replay was seen, at least 501 of them.
  void Add(std::vector<double> shown);
  static double MedianOf(const std::vector<Gaps>& runs, double Gaps::*figure);
  static double Shortest(const std::vector<Gaps>& runs);
  static double Longest(const std::vector<Gaps>& runs);
};

// The program's figures beside the floor's, as rows of the table named after
// `who`: with `sharedTimer`, when both ride the same timer of the platform
// (Wine's WM_TIMER), else when the floor keeps its own absolute clock.
void PrintPacing(const std::string& who, const Pacing& p, const Pacing& floor,
                 bool sharedTimer);

}  // namespace veskaro::bench
