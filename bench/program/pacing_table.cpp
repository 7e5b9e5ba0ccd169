#include "pacing_table.h"

#include <algorithm>

#include "table.h"

namespace veskaro::bench {

void Pacing::Add(std::vector<double> shown) {
  shown.resize(501);
  of500.push_back(GapsOf(shown));
  shown.resize(201);
  of200.push_back(GapsOf(shown));
}

double Pacing::MedianOf(const std::vector<Gaps>& runs, double Gaps::*figure) {
  std::vector<double> values;
  for (const Gaps& g : runs) values.push_back(g.*figure);
  return Median(values);
}

double Pacing::Shortest(const std::vector<Gaps>& runs) {
  double s = 1e9;
  for (const Gaps& g : runs) s = std::min(s, g.shortest);
  return s;
}

double Pacing::Longest(const std::vector<Gaps>& runs) {
  double l = 0;
  for (const Gaps& g : runs) l = std::max(l, g.longest);
  return l;
}

namespace {

std::string Ms(double value, int decimals) { return Fixed(value, decimals, "ms"); }

std::string Ratio(double value, double floor) {
  return floor > 0 ? Fixed(value / floor, 2, "x") : "-";
}

}  // namespace

// Under X and on Wayland the floor sleeps on an absolute clock, so the
// program's gaps may be no wider; under Wine both ride the same WM_TIMER, so
// their gaps should be the same to a millisecond.
void PrintPacing(const std::string& who, const Pacing& p, const Pacing& fl,
                 bool sharedTimer) {
  const std::string a = who + "playback, 500 ticks: ", b = who + "playback, 200 ticks: ";
  const auto median = [](const Pacing& of, double Gaps::*figure) {
    return Pacing::MedianOf(of.of500, figure);
  };
  const double mean = median(p, &Gaps::mean), sd = median(p, &Gaps::sd);
  const double shortest = Pacing::Shortest(p.of500), longest = Pacing::Longest(p.of500);
  const double low = median(p, &Gaps::low), high = median(p, &Gaps::high);
  const double fSd = median(fl, &Gaps::sd), fLow = median(fl, &Gaps::low),
               fHigh = median(fl, &Gaps::high);
  const double fShortest = Pacing::Shortest(fl.of500),
               fLongest = Pacing::Longest(fl.of500);
  PrintRow(a + "mean period", Ms(mean, 2), Ms(median(fl, &Gaps::mean), 2), "-",
           "15.00 +- 0.1 ms", mean >= 14.9 && mean <= 15.1);
  if (sharedTimer) {
    PrintRow(a + "standard deviation", Ms(sd, 2), Ms(fSd, 2), Ratio(sd, fSd), "-", true);
    // Gaps no wider spread than the floor's, to a millisecond, meet the goal.
    PrintRow(a + "shortest gap", Ms(shortest, 1), Ms(fShortest, 1), "-",
             ">= floor's - 1 ms", shortest >= fShortest - 1);
    PrintRow(a + "longest gap", Ms(longest, 1), Ms(fLongest, 1), "-", "<= floor's + 1 ms",
             longest <= fLongest + 1);
    PrintRow(a + "1st / 99th percentile", Ms(low, 1) + " / " + Fixed(high, 1, ""),
             Ms(fLow, 1) + " / " + Fixed(fHigh, 1, ""), "-", "within floor's +- 1 ms",
             low >= fLow - 1 && high <= fHigh + 1);
  } else {
    PrintRow(a + "standard deviation", Ms(sd, 2), Ms(fSd, 2), Ratio(sd, fSd),
             "<= 1.5 x floor", sd <= 1.5 * fSd);
    PrintRow(a + "shortest gap", Ms(shortest, 1), Ms(fShortest, 1), "-", ">= 7 ms",
             shortest >= 7);
    PrintRow(a + "longest gap", Ms(longest, 1), Ms(fLongest, 1), "-", "<= floor's + 5 ms",
             longest <= fLongest + 5);
    // Whole milliseconds: the X server's clock counts no finer, nor does a
    // sway output of 1000 Hz commit more often. A program whose gaps spread
    // less than the floor's meets the goal too.
    PrintRow(a + "1st / 99th percentile", Ms(low, 1) + " / " + Fixed(high, 1, ""),
             Ms(fLow, 1) + " / " + Fixed(fHigh, 1, ""), "-", "within the floor's",
             low >= fLow - 0.5 && high <= fHigh + 0.5);
  }
  const double mean200 = Pacing::MedianOf(p.of200, &Gaps::mean);
  PrintRow(b + "mean period", Ms(mean200, 2),
           Ms(Pacing::MedianOf(fl.of200, &Gaps::mean), 2), "-", "15 +- 0.2 ms",
           mean200 >= 14.8 && mean200 <= 15.2);
  PrintRow(b + "shortest gap", Ms(Pacing::Shortest(p.of200), 1),
           Ms(Pacing::Shortest(fl.of200), 1), "-", ">= 7 ms",
           Pacing::Shortest(p.of200) >= 7);
}

}  // namespace veskaro::bench
