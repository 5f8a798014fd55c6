#include "core/document/path.h"

#include <cmath>
#include <numbers>

namespace nesk::core {
namespace {

constexpr double kFlatness = 1.0 / 256.0;
constexpr int kMinChords = 8;
constexpr int kMaxChords = 4096;

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

int circle_chords(double radius) {
  // A chord spanning the angle a strays r (1 - cos(a / 2)) ~ r a^2 / 8 from its arc.
  const double n = std::ceil(std::numbers::pi * std::sqrt(radius / (2.0 * kFlatness)));
  if (!(n >= kMinChords)) return kMinChords;
  return n > kMaxChords ? kMaxChords : static_cast<int>(n);
}

void Path::move_to(Point p) {
  if (!finite(p)) return;
  contours_.push_back({points_.size(), 1, false});
  points_.push_back(p);
  open_ = true;
}

void Path::line_to(Point p) {
  if (!finite(p)) return;
  if (!open_) {
    const Point start = contours_.empty() ? p : points_[contours_.back().first];
    move_to(start);
  }
  points_.push_back(p);
  ++contours_.back().count;
}

void Path::close() {
  if (!open_) return;
  contours_.back().closed = true;
  open_ = false;
}

void Path::clear() {
  points_.clear();
  contours_.clear();
  open_ = false;
}

void Path::add_circle(Point centre, float radius) { add_oval(centre.x, centre.y, radius, radius); }

void Path::add_ellipse(float left, float top, float right, float bottom) {
  add_oval((double{left} + right) * 0.5, (double{top} + bottom) * 0.5, std::fabs(double{right} - left) * 0.5,
           std::fabs(double{bottom} - top) * 0.5);
}

void Path::add_oval(double cx, double cy, double rx, double ry) {
  // An ellipse without area is nothing, like a circle of radius 0.
  if (!(rx > 0.0) || !(ry > 0.0) || !std::isfinite(cx + cy + rx + ry)) return;
  // Uniform steps of the angle parameter stray at most max(rx, ry) a^2 / 8, as for the circle.
  const int n = circle_chords(std::fmax(rx, ry));
  move_to({static_cast<float>(cx + rx), static_cast<float>(cy)});
  for (int k = 1; k < n; ++k) {
    const double angle = 2.0 * std::numbers::pi * k / n;
    line_to({static_cast<float>(cx + rx * std::cos(angle)), static_cast<float>(cy + ry * std::sin(angle))});
  }
  close();
}

}  // namespace nesk::core
