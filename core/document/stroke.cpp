#include "core/document/stroke.h"

#include <cmath>
#include <numbers>
#include <vector>

// The outline is the sum of one rectangle per segment, one pie wedge on the outer side of every
// join and a half disc per cap, all of one orientation, so every point of the stroke winds at
// least once and the fill is their union. Drawing each segment as a fill of its own would count
// anti-aliased edges twice where pieces meet; one outline filled once does not.

namespace nesk::core {
namespace {

struct Vec {
  double x = 0;
  double y = 0;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator-(Vec v) { return {-v.x, -v.y}; }
Vec operator*(double s, Vec v) { return {s * v.x, s * v.y}; }

// One segment of a contour: where it starts, its length and its left normal (the direction turned
// by +90 degrees).
struct Segment {
  Vec start;
  double length = 0;
  Vec normal;
};

// The turn from one segment to the next at their shared point.
struct Join {
  // Signed angle from the incoming to the outgoing direction, within [-pi, pi]; the side it turns
  // away from (the left when negative) is the outer side and gets the round wedge.
  double angle = 0;
  // Whether the inner side may turn where the two inner edges cross instead of running on to
  // the ends of both and through the shared point. Through the point, the overlap of the two
  // segments' rectangles would reach the inner edge and be counted twice in its pixels'
  // coverage. Cutting it off is sound only while that overlap lies inside both rectangles and
  // apart from the overlaps at the segments' other ends (a closed contour needs that, or a whole
  // ring of them could cancel out).
  bool cut_inner = false;
};

class Outliner {
 public:
  Outliner(Path& out, double half_width) : out_(out), half_(half_width), chords_(circle_chords(half_width)) {}

  void begin() { started_ = false; }
  void end() { out_.close(); }

  void add(Vec v) {
    const Point p{static_cast<float>(v.x), static_cast<float>(v.y)};
    if (!started_) {
      out_.move_to(p);
      started_ = true;
    } else if (p != last_) {
      out_.line_to(p);
    }
    last_ = p;
  }

  // The arc around `centre` from the radius in direction `from`, turned by `angle`, without its
  // ends: the ends are added by the caller from the same expressions as the neighbouring edges,
  // so they meet exactly.
  void arc_between(Vec centre, Vec from, double angle) {
    const auto steps = static_cast<int>(std::ceil(std::fabs(angle) / (2.0 * std::numbers::pi) * chords_));
    if (steps < 2) return;
    // Turning step by step drifts by a few units in the last place over thousands of steps.
    const Vec step{std::cos(angle / steps), std::sin(angle / steps)};
    Vec radius = from;
    for (int k = 1; k < steps; ++k) {
      radius = {radius.x * step.x - radius.y * step.y, radius.x * step.y + radius.y * step.x};
      add(centre + half_ * radius);
    }
  }

  // The left side at point p, walked forward from the incoming to the outgoing segment.
  void left_join(Vec p, Vec n_in, Vec n_out, const Join& join) {
    if (join.angle > 0 && join.cut_inner) {
      add(p + half_ * inner_corner(n_in, n_out));
      return;
    }
    add(p + half_ * n_in);
    if (join.angle < 0) {
      arc_between(p, n_in, join.angle);
    } else if (join.angle > 0) {
      add(p);
    }
    add(p + half_ * n_out);
  }

  // The right side at point p, walked backward from the outgoing to the incoming segment.
  void right_join(Vec p, Vec n_in, Vec n_out, const Join& join) {
    if (join.angle < 0 && join.cut_inner) {
      add(p - half_ * inner_corner(n_in, n_out));
      return;
    }
    add(p - half_ * n_out);
    if (join.angle > 0) {
      arc_between(p, -n_out, -join.angle);
    } else if (join.angle < 0) {
      add(p);
    }
    add(p - half_ * n_in);
  }

  // A half turn from the radius in direction `from`, the way the joins' arcs turn.
  void cap(Vec centre, Vec from) {
    add(centre + half_ * from);
    arc_between(centre, from, -std::numbers::pi);
    add(centre - half_ * from);
  }

  double half_width() const { return half_; }

 private:
  // Where the offset lines of two unit normals cross, per unit of half width: on their bisector,
  // 1 / cos(angle / 2) away.
  static Vec inner_corner(Vec n_in, Vec n_out) {
    const double scale = 1.0 / (1.0 + n_in.x * n_out.x + n_in.y * n_out.y);
    return scale * (n_in + n_out);
  }

  Path& out_;
  double half_;
  int chords_;
  bool started_ = false;
  Point last_;
};

Join join_between(const Segment& in, const Segment& out, double half_width, bool closed) {
  Join join;
  // The normals turn as the directions do.
  const double cross = in.normal.x * out.normal.y - in.normal.y * out.normal.x;
  const double dot = in.normal.x * out.normal.x + in.normal.y * out.normal.y;
  join.angle = std::atan2(cross, dot);
  // Up to a right angle the overlap reaches h sin(angle) along each segment from the point.
  if (std::fabs(join.angle) <= std::numbers::pi / 2) {
    const double reach = half_width * std::fabs(cross) * (closed ? 2.0 : 1.0);
    join.cut_inner = reach <= in.length && reach <= out.length;
  }
  return join;
}

class Stroker {
 public:
  Stroker(Path& out, float width) : out_(out), width_(width), outliner_(out, width * 0.5) {}

  void contour(const Point* points, std::size_t count, bool closed) {
    if (count < 2) return;
    vertices_.clear();
    for (std::size_t i = 0; i < count; ++i) {
      const Vec v{points[i].x, points[i].y};
      if (vertices_.empty() || v.x != vertices_.back().x || v.y != vertices_.back().y) vertices_.push_back(v);
    }
    if (closed && vertices_.size() > 1 && vertices_.back().x == vertices_.front().x &&
        vertices_.back().y == vertices_.front().y) {
      vertices_.pop_back();
    }
    if (vertices_.size() == 1) {
      out_.add_circle(points[0], width_ * 0.5f);
      return;
    }
    const std::size_t n = vertices_.size();
    const std::size_t segment_count = closed ? n : n - 1;
    segments_.clear();
    for (std::size_t i = 0; i < segment_count; ++i) {
      const Vec from = vertices_[i], to = vertices_[(i + 1) % n];
      const Vec d = to - from;
      const double length = std::hypot(d.x, d.y);
      segments_.push_back({from, length, {-d.y / length, d.x / length}});
    }
    // joins_[i] sits at the start of segment i; an open contour has none at its first point.
    joins_.assign(segment_count, Join{});
    for (std::size_t i = closed ? 0 : 1; i < segment_count; ++i) {
      joins_[i] = join_between(segments_[(i + segment_count - 1) % segment_count], segments_[i], outliner_.half_width(),
                               closed);
    }
    if (closed) {
      closed_contour();
    } else {
      open_contour();
    }
  }

 private:
  void open_contour() {
    const std::size_t last = segments_.size() - 1;
    outliner_.begin();
    outliner_.add(segments_[0].start + outliner_.half_width() * segments_[0].normal);
    for (std::size_t i = 1; i <= last; ++i) {
      outliner_.left_join(segments_[i].start, segments_[i - 1].normal, segments_[i].normal, joins_[i]);
    }
    outliner_.cap(vertices_.back(), segments_[last].normal);
    for (std::size_t i = last; i >= 1; --i) {
      outliner_.right_join(segments_[i].start, segments_[i - 1].normal, segments_[i].normal, joins_[i]);
    }
    outliner_.cap(segments_[0].start, -segments_[0].normal);
    outliner_.end();
  }

  void closed_contour() {
    const std::size_t count = segments_.size();
    const auto previous = [count](std::size_t i) { return (i + count - 1) % count; };
    outliner_.begin();
    for (std::size_t i = 0; i < count; ++i) {
      outliner_.left_join(segments_[i].start, segments_[previous(i)].normal, segments_[i].normal, joins_[i]);
    }
    outliner_.end();
    outliner_.begin();
    for (std::size_t i = count; i-- > 0;) {
      outliner_.right_join(segments_[i].start, segments_[previous(i)].normal, segments_[i].normal, joins_[i]);
    }
    outliner_.end();
  }

  Path& out_;
  float width_;
  Outliner outliner_;
  std::vector<Vec> vertices_;
  std::vector<Segment> segments_;
  std::vector<Join> joins_;
};

}  // namespace

Path stroke_path(const Path& path, float width) {
  Path outline;
  if (!(width > 0.0f) || !std::isfinite(width)) return outline;
  Stroker stroker(outline, width);
  for (const Path::Contour& contour : path.contours()) {
    stroker.contour(path.points().data() + contour.first, contour.count, contour.closed);
  }
  return outline;
}

}  // namespace nesk::core
