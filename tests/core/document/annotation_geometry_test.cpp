/*
 * Checks the annotation geometry helpers against hand-worked numbers: bounds and paint bounds per
 * tool kind, hit testing with a tolerance, fitting into a target box, translation and the Shift
 * constraint. fake_measure makes text width depend only on byte count. Point lists are shared
 * between copies, so the fitting and translation tests keep a snapshot and check that its points
 * stay as they were.
 */
#include "core/document/annotation_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/document_print.h"
#include "support/number_edges.h"

namespace nesk::core {
namespace {

// Stands in for the font: 10 pixels per byte, as tall as the font size.
std::pair<float, float> fake_measure(std::string_view text, float size) {
  // For example "abc" at size 20 measures 30 wide and 20 tall.
  return {10.0f * static_cast<float>(text.size()), size};
}

Annotation make(Tool kind, float x0, float y0, float x1, float y1, float size) {
  Annotation a = new_annotation(kind, x0, y0, size, {});
  a.x1 = x1, a.y1 = y1;
  return a;
}

Annotation stroke(Tool kind, std::vector<Point> points, float size) {
  // The stroke starts at its first point; points must not be empty, since points[0] is read
  // unchecked.
  Annotation a = new_annotation(kind, points[0].x, points[0].y, size, {});
  a.points = SharedPoints(std::move(points));
  return a;
}

Annotation text(std::string value, float x, float y, float size) {
  Annotation a = new_annotation(Tool::Text, x, y, size, {});
  a.text = std::move(value);
  return a;
}

struct BoundsCase {
  const char* name;
  Annotation annotation;
  IntRect bounds;
  IntRect paint;
};

TEST(AnnotationBounds, ByKind) {
  // Rectangles here read x, y, width, height. For strokes the cases take each point one pixel out
  // and round outwards: the brush point 10.5 gives 9.5 floored to 9 and 11.5 ceiled to 12, so x 9
  // and width 3. Shapes only round their corners: 5.5 to 10 gives x 5, width 5. Paint bounds grow
  // on each side by 4 for sizes 4 and 3, 3 for size 1, 2 for size 0, 12 for the arrow of size 2,
  // and not at all for blur and pixelate.
  const BoundsCase cases[] = {
      {"brush: one point", stroke(Tool::Brush, {{10.5f, 20.5f}}, 4), {9, 19, 3, 3}, {5, 15, 11, 11}},
      {"highlighter: NaN point ignored", stroke(Tool::Highlighter, {{1, 2}, {5.5f, 8}, {NaN, NaN}}, 3),
       {0, 1, 7, 8}, {-4, -3, 15, 16}},
      {"line: flat", make(Tool::Line, 0, 0, 100, 0, 4), {0, 0, 100, 0}, {-4, -4, 108, 8}},
      {"arrow: reversed ends, wide head margin", make(Tool::Arrow, 10, 10, 0, 0, 2), {0, 0, 10, 10},
       {-12, -12, 34, 34}},
      {"rectangle", make(Tool::Rectangle, 5.5f, 5.5f, 10, 10, 1), {5, 5, 5, 5}, {2, 2, 11, 11}},
      {"ellipse: zero stroke", make(Tool::Ellipse, 0, 0, 10, 10, 0), {0, 0, 10, 10}, {-2, -2, 14, 14}},
      {"blur: no margin", make(Tool::Blur, 0, 0, 20, 10, 8), {0, 0, 20, 10}, {0, 0, 20, 10}},
      {"pixelate: no margin", make(Tool::Pixelate, 20, 10, 0, 0, 8), {0, 0, 20, 10}, {0, 0, 20, 10}},
      {"text: empty still 4 x 4", text("", 3.7f, 4.2f, 24), {3, 4, 4, 24}, {1, 2, 8, 28}},
      {"text: measured", text("abc", -3.5f, 4, 20), {-4, 4, 30, 20}, {-6, 2, 34, 24}},
      {"text: tiny", text("", 0, 0, 1), {0, 0, 4, 4}, {-2, -2, 8, 8}},
      {"step: circle around centre", make(Tool::StepNumber, 50, 50, 0, 0, 40), {30, 30, 40, 40}, {28, 28, 44, 44}},
      {"line: NaN size adds no margin", make(Tool::Line, 0, 0, 10, 10, NaN), {0, 0, 10, 10}, {0, 0, 10, 10}},
      {"line: infinite size saturates", make(Tool::Line, 0, 0, 100, 0, Inf), {0, 0, 100, 0},
       {-2147483647, -2147483647, U32_MAX, U32_MAX - 1}},
  };
  for (const BoundsCase& c : cases) {
    // Text is floored, its width comes from the measure and its height from the size, each at
    // least 4: "abc" at -3.5 is x -4, width 30. A step number is a circle of diameter size around
    // its point: 50 with size 40 gives {30, 30, 40, 40}. A NaN size adds no margin and an infinite
    // one saturates at the int limits.
    EXPECT_EQ(annotation_bounds(c.annotation, fake_measure), c.bounds) << c.name;
    EXPECT_EQ(paint_bounds(c.annotation, fake_measure), c.paint) << c.name;
  }
}

TEST(AnnotationBounds, TextWithoutMeasureIsMinimalBox) {
  EXPECT_EQ(annotation_bounds(text("abc", 1, 2, 20), nullptr), (IntRect{1, 2, 4, 4}));
}

struct HitCase {
  const char* name;
  Annotation annotation;
  float x, y, tolerance;
  bool hit;
};

TEST(HitTest, ByKind) {
  const Annotation line = make(Tool::Line, 0, 0, 100, 0, 4);
  const Annotation arrow = make(Tool::Arrow, 0, 0, 100, 0, 4);
  const Annotation rect = make(Tool::Rectangle, 0, 0, 100, 50, 4);
  const Annotation brush = stroke(Tool::Brush, {{0, 0}, {10, 0}, {10, 10}}, 2);
  const Annotation dot = stroke(Tool::Brush, {{10.5f, 20.5f}}, 4);
  const Annotation blur = make(Tool::Blur, 0, 0, 10, 10, 8);
  // The line of size 4 with tolerance 2.5 reaches 2 + 2.5 = 4.5 from its segment: y 4.5 hits, y 5
  // misses, and x 105 is 5 past the end. The brush of size 2 with tolerance 1 reaches 2: (5, 1.5)
  // and (11.5, 8) are 1.5 away and hit, while (5, 5) is 5 away and misses though inside the box.
  // The dot of size 4 reaches 2: x 12 is 1.5 away, x 13 is 2.5.
  const HitCase cases[] = {
      {"line: within half width plus tolerance", line, 50, 4.5f, 2.5f, true},
      {"line: just beyond", line, 50, 5, 2.5f, false},
      {"line: past its end", line, 105, 0, 2.5f, false},
      {"arrow: shaft", arrow, 99, 1, 0, true},
      {"arrow: head area is not tested", arrow, 100, 8, 0, false},
      {"rectangle: centre", rect, 50, 25, 0, true},
      {"rectangle: inside grown bounds", rect, 104.9f, 25, 0.5f, true},
      {"rectangle: right edge of grown bounds is outside", rect, 105, 25, 0.5f, false},
      {"rectangle: NaN point", rect, NaN, 25, 0, false},
      {"ellipse: centre", make(Tool::Ellipse, 0, 0, 100, 50, 4), 50, 25, 0, true},
      {"text: inside box", text("abc", 0, 0, 20), 15, 10, 0, true},
      {"step: inside box", make(Tool::StepNumber, 50, 50, 0, 0, 40), 35, 35, 0, true},
      {"blur: left edge inside", blur, 0, 5, 0, true},
      {"blur: right edge outside", blur, 10, 5, 0, false},
      {"brush: near first segment", brush, 5, 1.5f, 1, true},
      {"brush: inside box, away from segments", brush, 5, 5, 1, false},
      {"brush: near last segment", brush, 11.5f, 8, 1, true},
      {"brush: one point, within reach", dot, 12, 20.5f, 0, true},
      {"brush: one point, out of reach", dot, 13, 20.5f, 0, false},
  };
  // Filled kinds test their box, not a segment: the rectangle's centre and the blur's left edge
  // hit, the blur's right edge at 10 does not.
  for (const HitCase& c : cases) {
    EXPECT_EQ(hit_test(c.annotation, c.x, c.y, c.tolerance, fake_measure), c.hit) << c.name;
  }
}

TEST(FitAnnotation, FlatLineUsesUnitWidth) {
  Annotation line = make(Tool::Line, 5, 0, 5, 10, 4);
  // The source box is 0 wide, so x cannot scale: it lands on the target's left edge 30 while y
  // 0..10 stretches to 0..20.
  fit_annotation(line, {30, 0, 10, 20}, fake_measure);
  EXPECT_EQ(line.x0, 30.0f);
  EXPECT_EQ(line.x1, 30.0f);
  EXPECT_EQ(line.y0, 0.0f);
  EXPECT_EQ(line.y1, 20.0f);
  EXPECT_EQ(line.size, 4.0f);
}

TEST(FitAnnotation, BoxMapsOntoTargetKeepingStroke) {
  Annotation rect = make(Tool::Rectangle, 20, 30, 10, 10, 3);
  // Reversed corners keep their order: bounds {10, 10, 10, 20} map onto {0, 0, 20, 10}, so x0 20
  // becomes (20 - 10) / 10 * 20 = 20 and y0 30 becomes (30 - 10) / 20 * 10 = 10.
  fit_annotation(rect, {0, 0, 20, 10}, fake_measure);
  EXPECT_EQ(annotation_bounds(rect, fake_measure), (IntRect{0, 0, 20, 10}));
  EXPECT_EQ(rect.x0, 20.0f);
  EXPECT_EQ(rect.y0, 10.0f);
  EXPECT_EQ(rect.size, 3.0f);
}

TEST(FitAnnotation, TextAndStepSizeFollowHeightWithinLimits) {
  struct Case {
    Annotation annotation;
    IntRect target;
    float size;
  };
  // Step and text sizes follow the target height: 20 gives 20, a 4-pixel height still gives 6 and
  // a 400-pixel one stops at 180; blur keeps size 8.
  const Case cases[] = {
      {make(Tool::StepNumber, 50, 50, 0, 0, 40), {0, 0, 20, 20}, 20},
      {make(Tool::StepNumber, 50, 50, 0, 0, 40), {0, 0, 40, 4}, 6},
      {make(Tool::StepNumber, 50, 50, 0, 0, 40), {0, 0, 40, 400}, 180},
      {text("ab", 0, 0, 20), {0, 0, 20, 40}, 40},
      {make(Tool::Blur, 0, 0, 10, 10, 8), {0, 0, 100, 100}, 8},
  };
  for (Case c : cases) {
    fit_annotation(c.annotation, c.target, fake_measure);
    EXPECT_EQ(c.annotation.size, c.size) << static_cast<int>(c.annotation.kind);
  }
  Annotation step = make(Tool::StepNumber, 50, 50, 0, 0, 40);
  fit_annotation(step, {0, 0, 20, 20}, fake_measure);
  EXPECT_EQ(std::pair(step.x0, step.y0), std::pair(10.0f, 10.0f));
}

TEST(FitAnnotation, StrokePointsMapWithoutTouchingSharedCopies) {
  Annotation brush = stroke(Tool::Brush, {{1, 1}, {9, 5}}, 2);  // bounds {0, 0, 10, 6}
  const Annotation snapshot = brush;
  // Bounds {0, 0, 10, 6} onto {0, 0, 20, 12} scale both axes by 2: (1, 1) becomes (2, 2) and (9,
  // 5) becomes (18, 10).
  fit_annotation(brush, {0, 0, 20, 12}, fake_measure);
  EXPECT_EQ(brush.points.view(), (std::vector<Point>{{2, 2}, {18, 10}}));
  EXPECT_EQ(std::pair(brush.x0, brush.y0), std::pair(2.0f, 2.0f));
  EXPECT_EQ(snapshot.points.view(), (std::vector<Point>{{1, 1}, {9, 5}}));
}

TEST(TranslateAnnotation, MovesBothPointsAndStrokesCopyOnWrite) {
  Annotation brush = stroke(Tool::Brush, {{1, 1}, {2, 3}}, 2);
  const Annotation snapshot = brush;
  translate_annotation(brush, 10, -1);
  EXPECT_EQ(brush.points.view(), (std::vector<Point>{{11, 0}, {12, 2}}));
  EXPECT_EQ(std::pair(brush.x0, brush.y0), std::pair(11.0f, 0.0f));
  EXPECT_EQ(snapshot.points.view(), (std::vector<Point>{{1, 1}, {2, 3}}));

  Annotation line = make(Tool::Line, 0, 0, 5, 5, 2);
  const Annotation line_snapshot = line;
  translate_annotation(line, 1, 2);
  EXPECT_EQ(std::pair(line.x0, line.y0), std::pair(1.0f, 2.0f));
  EXPECT_EQ(std::pair(line.x1, line.y1), std::pair(6.0f, 7.0f));
  // Other kinds leave their point list alone, still shared.
  EXPECT_TRUE(line.points.shares_with(line_snapshot.points));
}

struct ConstrainCase {
  const char* name;
  Tool kind;
  bool shift;
  float x, y;
  Point expected;
};

TEST(ConstrainPoint, ByKindAndShift) {
  const IntRect bounds{0, 0, 100, 100};
  // From the start (0, 0), Shift snaps lines and arrows to the nearer axis, (10, 4) to (10, 0). It
  // squares rectangles and ellipses on the larger side, (5, 20) to (20, 20). Otherwise the point
  // is only clamped, (150, -5) to (100, 0).
  const ConstrainCase cases[] = {
      {"line with shift snaps", Tool::Line, true, 10, 4, {10, 0}},
      {"line without shift is only clamped", Tool::Line, false, 10, 4, {10, 4}},
      {"arrow with shift snaps", Tool::Arrow, true, 4, 10, {0, 10}},
      {"rectangle with shift is a square", Tool::Rectangle, true, 5, 20, {20, 20}},
      {"ellipse with shift is a circle", Tool::Ellipse, true, 30, 5, {30, 30}},
      {"rectangle without shift is clamped", Tool::Rectangle, false, 150, -5, {100, 0}},
      {"brush ignores shift", Tool::Brush, true, 150, 4, {100, 4}},
      {"blur ignores shift", Tool::Blur, true, 10, 4, {10, 4}},
  };
  for (const ConstrainCase& c : cases) {
    const Annotation a = make(c.kind, 0, 0, 0, 0, 2);
    EXPECT_EQ(constrain_point(a, c.x, c.y, bounds, c.shift), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace nesk::core
