/*
 * Builds path verbs for SVG's basic shapes. Curves come from quarter, which draws a quarter
 * ellipse as one cubic whose controls lie on the lines from each end towards the corner of its
 * bounding box, kQuarter of the way along. ellipse_path and rect_path chain four such quarters,
 * going clockwise on screen with y pointing down.
 */
#include "ui/svg/svg_shapes.h"

namespace nesk::ui {
namespace {

using Kind = PathVerb::Kind;

// Control distance of a quarter circle drawn as one cubic, as a fraction of the radius.
constexpr float kQuarter = 0.5522847498f;

// For example, from (1,0) round corner (1,1) to (0,1), the controls are about (1, 0.552) and
// (0.552, 1).
void quarter(std::vector<PathVerb>& verbs, Point from, Point corner, Point to) {
  verbs.push_back({Kind::CubicTo,
                   {{from.x + kQuarter * (corner.x - from.x), from.y + kQuarter * (corner.y - from.y)},
                    {to.x + kQuarter * (corner.x - to.x), to.y + kQuarter * (corner.y - to.y)},
                    to}});
}

}  // namespace

std::vector<PathVerb> line_path(Point from, Point to) { return {{Kind::MoveTo, {from}}, {Kind::LineTo, {to}}}; }

std::vector<PathVerb> polyline_path(const std::vector<Point>& points, bool closed) {
  std::vector<PathVerb> verbs;
  // The first point moves and every later one draws a line; no points gives no verbs.
  for (const Point& p : points) verbs.push_back({verbs.empty() ? Kind::MoveTo : Kind::LineTo, {p}});
  if (closed && !verbs.empty()) verbs.push_back({Kind::Close, {}});
  return verbs;
}

std::vector<PathVerb> ellipse_path(Point centre, float rx, float ry) {
  // A zero or negative radius gives an empty path, which the icon parser then drops.
  if (!(rx > 0 && ry > 0)) return {};
  const Point right{centre.x + rx, centre.y};
  const Point bottom{centre.x, centre.y + ry};
  const Point left{centre.x - rx, centre.y};
  const Point top{centre.x, centre.y - ry};
  std::vector<PathVerb> verbs{{Kind::MoveTo, {right}}};
  quarter(verbs, right, {right.x, bottom.y}, bottom);
  quarter(verbs, bottom, {left.x, bottom.y}, left);
  quarter(verbs, left, {left.x, top.y}, top);
  quarter(verbs, top, {right.x, top.y}, right);
  verbs.push_back({Kind::Close, {}});
  return verbs;
}

std::vector<PathVerb> rect_path(const Rect& r, float rx, float ry) {
  if (r.empty()) return {};
  const float x0 = r.x;
  const float y0 = r.y;
  const float x1 = r.right();
  const float y1 = r.bottom();
  // Rounded corners need both radii positive; if either is zero the corners are square.
  if (!(rx > 0 && ry > 0)) {
    return {{Kind::MoveTo, {{x0, y0}}}, {Kind::LineTo, {{x1, y0}}}, {Kind::LineTo, {{x1, y1}}},
            {Kind::LineTo, {{x0, y1}}}, {Kind::Close, {}}};
  }
  // Starts just after the top-left corner and goes edge, then corner, clockwise. When a radius is
  // half the side, the straight edges have zero length.
  std::vector<PathVerb> verbs{{Kind::MoveTo, {{x0 + rx, y0}}}, {Kind::LineTo, {{x1 - rx, y0}}}};
  quarter(verbs, {x1 - rx, y0}, {x1, y0}, {x1, y0 + ry});
  verbs.push_back({Kind::LineTo, {{x1, y1 - ry}}});
  quarter(verbs, {x1, y1 - ry}, {x1, y1}, {x1 - rx, y1});
  verbs.push_back({Kind::LineTo, {{x0 + rx, y1}}});
  quarter(verbs, {x0 + rx, y1}, {x0, y1}, {x0, y1 - ry});
  verbs.push_back({Kind::LineTo, {{x0, y0 + ry}}});
  quarter(verbs, {x0, y0 + ry}, {x0, y0}, {x0 + rx, y0});
  verbs.push_back({Kind::Close, {}});
  return verbs;
}

}  // namespace nesk::ui
