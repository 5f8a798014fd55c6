/*
 * Converts one SVG elliptical arc into cubic Bézier verbs. append_arc first rotates half the chord
 * into the ellipse's own frame. It then finds the centre, the start angle and the swept angle, and
 * splits the sweep into equal pieces of at most a quarter turn, each drawn as one cubic.
 * angle_between supplies the signed angles this needs.
 */
#include "ui/svg/svg_arc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nesk::ui {
namespace {

// Signed angle from u to v in (-pi, pi]: the cross product gives the sine and the dot product the
// cosine, and atan2 combines them.
double angle_between(double ux, double uy, double vx, double vy) {
  return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

}  // namespace

void append_arc(std::vector<PathVerb>& verbs, Point from, const SvgArc& arc, Point to) {
  if (from == to) return;
  double rx = std::fabs(arc.rx);
  double ry = std::fabs(arc.ry);
  if (rx == 0 || ry == 0) {
    verbs.push_back({PathVerb::Kind::LineTo, {to}});
    return;
  }
  // Centre parameterisation, worked in doubles: the icons' small arcs lose visible precision
  // in floats when the radii are scaled up.
  const double phi = arc.rotation_degrees * std::numbers::pi / 180.0;
  const double cos_phi = std::cos(phi);
  const double sin_phi = std::sin(phi);
  const double dx = (from.x - to.x) / 2.0;
  const double dy = (from.y - to.y) / 2.0;
  const double x1 = cos_phi * dx + sin_phi * dy;
  const double y1 = -sin_phi * dx + cos_phi * dy;

  // lambda above 1 means the radii cannot span the chord. Scaling both radii by sqrt(lambda) makes
  // the ellipse just fit: rx = ry = 1 across a chord of length 4 gives lambda 4 and radii of 2.
  const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  // Clamped at 0 because, after the radii are scaled up, rounding can leave the ratio slightly
  // negative and sqrt would give NaN.
  double root = std::sqrt(std::max(0.0, numerator / denominator));
  // Equal flags take the negative root, which puts the centre on the other side of the chord.
  if (arc.large_arc == arc.sweep) root = -root;
  const double cx1 = root * rx * y1 / ry;
  const double cy1 = -root * ry * x1 / rx;
  const double cx = cos_phi * cx1 - sin_phi * cy1 + (from.x + to.x) / 2.0;
  const double cy = sin_phi * cx1 + cos_phi * cy1 + (from.y + to.y) / 2.0;

  const double start = angle_between(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
  double delta = angle_between((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
  // atan2 returns the shorter turn, so a full turn is added or removed to make the sign of delta
  // match the sweep flag, which is what large arcs need.
  if (!arc.sweep && delta > 0) delta -= 2 * std::numbers::pi;
  if (arc.sweep && delta < 0) delta += 2 * std::numbers::pi;

  // A sweep of 3/2 pi gives 3 segments. The small epsilon keeps an exact quarter turn at 1 segment
  // rather than 2 through rounding.
  const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (std::numbers::pi / 2) - 1e-9)));
  const double step = delta / segments;
  // The tangent length, in units of the radius, that makes each cubic meet the ellipse at both
  // ends and at its middle.
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  auto on_ellipse = [&](double angle, double along) {
    // The point at `angle` moved `along` times the tangent.
    const double ex = rx * (std::cos(angle) - along * std::sin(angle));
    const double ey = ry * (std::sin(angle) + along * std::cos(angle));
    return Point{static_cast<float>(cx + cos_phi * ex - sin_phi * ey),
                 static_cast<float>(cy + sin_phi * ex + cos_phi * ey)};
  };
  double angle = start;
  for (int i = 0; i < segments; ++i) {
    const double next = angle + step;
    PathVerb verb{PathVerb::Kind::CubicTo, {on_ellipse(angle, k), on_ellipse(next, -k), on_ellipse(next, 0)}};
    // The last end lands exactly on the requested point, so later relative commands don't drift.
    if (i == segments - 1) verb.points[2] = to;
    verbs.push_back(verb);
    angle = next;
  }
}

}  // namespace nesk::ui
