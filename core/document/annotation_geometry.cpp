#include "core/document/annotation_geometry.h"

#include <cmath>
#include <vector>

#include "core/document/numeric.h"

namespace nesk::core {

namespace {

bool is_stroke(Tool kind) { return kind == Tool::Brush || kind == Tool::Highlighter; }

IntRect stroke_bounds(const Annotation& annotation) {
  float min_x = annotation.x0, max_x = annotation.x0;
  float min_y = annotation.y0, max_y = annotation.y0;
  for (const Point& p : annotation.points.view()) {
    min_x = min_ignoring_nan(min_x, p.x), max_x = max_ignoring_nan(max_x, p.x);
    min_y = min_ignoring_nan(min_y, p.y), max_y = max_ignoring_nan(max_y, p.y);
  }
  // One pixel around, so a one-point stroke still has a box to select.
  return inflate_rect(rect_from_points(min_x, min_y, max_x, max_y), 1);
}

IntRect text_bounds(const Annotation& annotation, MeasureText measure) {
  const auto [w, h] = measure ? measure(annotation.text, annotation.size) : std::pair<float, float>{0, 0};
  // At least 4 x 4, so an empty text can still be selected and edited.
  return {to_i32_saturating(std::floor(annotation.x0)), to_i32_saturating(std::floor(annotation.y0)),
          to_u32_saturating(max_ignoring_nan(w, 4.0f)), to_u32_saturating(max_ignoring_nan(h, 4.0f))};
}

// How far past annotation_bounds the kind's painting reaches: half the stroke plus anti-aliasing,
// and for arrows the head, which is wider than the shaft and sits on the end point.
std::int32_t paint_margin(const Annotation& annotation) {
  switch (annotation.kind) {
    case Tool::Text:
    case Tool::StepNumber:
      return 2;
    case Tool::Arrow:
      return to_i32_saturating(std::ceil(annotation.size * 3.5f + 5.0f));
    case Tool::Brush:
    case Tool::Highlighter:
    case Tool::Line:
    case Tool::Rectangle:
    case Tool::Ellipse:
      return to_i32_saturating(std::ceil(annotation.size * 0.5f + 2.0f));
    default:
      return 0;
  }
}

// Distance from p to the segment a-b; the floor on |d|^2 makes a zero-length segment the point a.
float segment_distance(Point p, Point a, Point b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  float t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / max_ignoring_nan(dx * dx + dy * dy, 0.001f);
  t = min_ignoring_nan(max_ignoring_nan(t, 0.0f), 1.0f);
  return distance(p.x, p.y, a.x + t * dx, a.y + t * dy);
}

bool stroke_hit(const Annotation& annotation, Point p, float reach) {
  const std::vector<Point>& points = annotation.points.view();
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (segment_distance(p, points[i - 1], points[i]) <= reach) return true;
  }
  return distance(p.x, p.y, annotation.x0, annotation.y0) <= reach;
}

}  // namespace

IntRect annotation_bounds(const Annotation& annotation, MeasureText measure) {
  switch (annotation.kind) {
    case Tool::Brush:
    case Tool::Highlighter:
      return stroke_bounds(annotation);
    case Tool::Text:
      return text_bounds(annotation, measure);
    case Tool::StepNumber: {
      const float r = annotation.size * 0.5f;
      return rect_from_points(annotation.x0 - r, annotation.y0 - r, annotation.x0 + r, annotation.y0 + r);
    }
    default:
      return rect_from_points(annotation.x0, annotation.y0, annotation.x1, annotation.y1);
  }
}

IntRect paint_bounds(const Annotation& annotation, MeasureText measure) {
  return inflate_rect(annotation_bounds(annotation, measure), paint_margin(annotation));
}

bool hit_test(const Annotation& annotation, float x, float y, float tolerance, MeasureText measure) {
  const IntRect r = inflate_rect(paint_bounds(annotation, measure), to_i32_saturating(std::ceil(tolerance)));
  if (!rect_contains(r, x, y)) return false;
  const float reach = tolerance + annotation.size * 0.5f;
  switch (annotation.kind) {
    case Tool::Brush:
    case Tool::Highlighter:
      return stroke_hit(annotation, {x, y}, reach);
    case Tool::Line:
    case Tool::Arrow:
      // The arrow head is not tested: the shaft is what the user aims at.
      return segment_distance({x, y}, {annotation.x0, annotation.y0}, {annotation.x1, annotation.y1}) <= reach;
    default:
      // Boxes are picked anywhere inside, not only on their outline.
      return true;
  }
}

void fit_annotation(Annotation& annotation, IntRect target, MeasureText measure) {
  const IntRect from = annotation_bounds(annotation, measure);
  // A flat box (a vertical or horizontal line) counts as 1 wide, so nothing divides by zero.
  const float sx = static_cast<float>(target.width) / static_cast<float>(from.width == 0 ? 1 : from.width);
  const float sy = static_cast<float>(target.height) / static_cast<float>(from.height == 0 ? 1 : from.height);
  const float from_x = static_cast<float>(from.x), from_y = static_cast<float>(from.y);
  const float to_x = static_cast<float>(target.x), to_y = static_cast<float>(target.y);
  const auto map_x = [&](float x) { return (x - from_x) * sx + to_x; };
  const auto map_y = [&](float y) { return (y - from_y) * sy + to_y; };

  annotation.x0 = map_x(annotation.x0), annotation.y0 = map_y(annotation.y0);
  annotation.x1 = map_x(annotation.x1), annotation.y1 = map_y(annotation.y1);
  if (is_stroke(annotation.kind)) {
    for (Point& p : annotation.points.edit()) p = {map_x(p.x), map_y(p.y)};
  }
  // Text and steps grow with the box height; strokes, blur and blocks keep their strength.
  if (annotation.kind == Tool::Text || annotation.kind == Tool::StepNumber) {
    annotation.size = min_ignoring_nan(max_ignoring_nan(annotation.size * sy, 6.0f), 180.0f);
  }
}

void translate_annotation(Annotation& annotation, float dx, float dy) {
  annotation.x0 += dx, annotation.y0 += dy;
  annotation.x1 += dx, annotation.y1 += dy;
  if (is_stroke(annotation.kind)) {
    for (Point& p : annotation.points.edit()) p = {p.x + dx, p.y + dy};
  }
}

Point constrain_point(const Annotation& annotation, float x, float y, IntRect bounds, bool shift) {
  if (shift && (annotation.kind == Tool::Rectangle || annotation.kind == Tool::Ellipse)) {
    return constrain_square(bounds, annotation.x0, annotation.y0, x, y);
  }
  if (shift && (annotation.kind == Tool::Line || annotation.kind == Tool::Arrow)) {
    return snap_45(bounds, annotation.x0, annotation.y0, x, y);
  }
  return clamp_point(bounds, x, y);
}

}  // namespace nesk::core
