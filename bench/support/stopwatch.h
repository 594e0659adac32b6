#pragma once

#include <algorithm>
#include <chrono>

// Timing for the benchmark programs: wall-clock seconds of one piece of
// work, or the best of several runs so other load on the machine weighs less.
namespace bench {

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename Work>
double SecondsOf(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return SecondsSince(start);
}

template <typename Work>
double BestSecondsOf(int runs, Work&& work) {
  double best = 1e30;
  for (int run = 0; run < runs; ++run) best = std::min(best, SecondsOf(work));
  return best;
}

}  // namespace bench
