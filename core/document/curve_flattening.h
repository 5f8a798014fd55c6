#pragma once

#include <algorithm>
#include <cmath>

namespace nesk::core {

// Curves become uniform chords that stray at most 1/256 of a pixel from the true curve: the
// chords cut off under 0.003 of a pixel per pixel of edge, below one step of 8-bit alpha.
// `bend` bounds the curve's second derivative; the error of n chords is at most bend / (8 n^2).
inline int curve_chords(double bend) {
  constexpr double kFlatness = 1.0 / 256.0;
  constexpr int kMaxChords = 1024;
  const double n = std::ceil(std::sqrt(bend / (8.0 * kFlatness)));
  if (!(n >= 1.0)) return 1;
  return n > kMaxChords ? kMaxChords : static_cast<int>(n);
}

// Length of a second difference; doubles cannot overflow on squares of float coordinates.
inline double difference_length(double x, double y) { return std::sqrt(x * x + y * y); }

// Calls chord_to(x, y) with the end of every chord of a quadratic curve from (x0, y0), the last
// exactly (x1, y1), so that a contour of such chords stays closed.
template <class ChordTo>
void flatten_quadratic(float x0, float y0, float cx, float cy, float x1, float y1, ChordTo&& chord_to) {
  const double bend = 2.0 * difference_length(double{x0} - 2.0 * cx + x1, double{y0} - 2.0 * cy + y1);
  const int n = curve_chords(bend);
  for (int k = 1; k < n; ++k) {
    const double t = static_cast<double>(k) / n;
    const double u = 1.0 - t;
    chord_to(static_cast<float>(u * u * x0 + 2.0 * u * t * cx + t * t * x1),
             static_cast<float>(u * u * y0 + 2.0 * u * t * cy + t * t * y1));
  }
  chord_to(x1, y1);
}

// The same for a cubic curve.
template <class ChordTo>
void flatten_cubic(float x0, float y0, float c0x, float c0y, float c1x, float c1y, float x1, float y1,
                   ChordTo&& chord_to) {
  const double bend = 6.0 * std::max(difference_length(double{x0} - 2.0 * c0x + c1x, double{y0} - 2.0 * c0y + c1y),
                                     difference_length(double{c0x} - 2.0 * c1x + x1, double{c0y} - 2.0 * c1y + y1));
  const int n = curve_chords(bend);
  for (int k = 1; k < n; ++k) {
    const double t = static_cast<double>(k) / n;
    const double u = 1.0 - t;
    const double a = u * u * u, b = 3.0 * u * u * t, c = 3.0 * u * t * t, d = t * t * t;
    chord_to(static_cast<float>(a * x0 + b * c0x + c * c1x + d * x1),
             static_cast<float>(a * y0 + b * c0y + c * c1y + d * y1));
  }
  chord_to(x1, y1);
}

}  // namespace nesk::core
