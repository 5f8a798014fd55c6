#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace nesk::bench {

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Seconds of each of `runs` calls of `work`.
template <class Work>
std::vector<double> sample_seconds(int runs, Work&& work) {
  std::vector<double> seconds;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return seconds;
}

// Median seconds of one call of `work` over `runs` runs.
template <class Work>
double median_seconds(int runs, Work&& work) {
  return median(sample_seconds(runs, work));
}

struct Spread {
  double min, median, max;
};

// Fastest, median and slowest seconds of one call of `work` over `runs` runs.
template <class Work>
Spread spread_seconds(int runs, Work&& work) {
  const std::vector<double> seconds = sample_seconds(runs, work);
  const auto [low, high] = std::minmax_element(seconds.begin(), seconds.end());
  return {*low, median(seconds), *high};
}

}  // namespace nesk::bench
