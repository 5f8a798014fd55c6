#include "ui/motion/cubic_bezier.h"

#include <algorithm>
#include <cmath>

namespace nesk::ui {
namespace {

// One coordinate of the curve at parameter s, with end points 0 and 1.
double coordinate(double a, double b, double s) {
  const double u = 1 - s;
  return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
}

double slope(double a, double b, double s) {
  const double u = 1 - s;
  return 3 * u * u * a + 6 * u * s * (b - a) + 3 * s * s * (1 - b);
}

}  // namespace

float CubicBezier::operator()(float t) const {
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  const double a = std::clamp(x1, 0.0f, 1.0f);
  const double b = std::clamp(x2, 0.0f, 1.0f);
  // Newton's method converges in a few steps on these curves; bisection catches flat spots.
  double s = t;
  bool solved = false;
  for (int i = 0; i < 8; ++i) {
    const double error = coordinate(a, b, s) - t;
    if (std::fabs(error) < 1e-7) {
      solved = true;
      break;
    }
    const double d = slope(a, b, s);
    if (std::fabs(d) < 1e-6) break;
    s -= error / d;
    if (s < 0 || s > 1) break;
  }
  if (!solved) {
    double lo = 0;
    double hi = 1;
    s = t;
    for (int i = 0; i < 40; ++i) {
      s = (lo + hi) / 2;
      if (coordinate(a, b, s) < t) lo = s;
      else hi = s;
    }
  }
  return static_cast<float>(coordinate(y1, y2, s));
}

}  // namespace nesk::ui
