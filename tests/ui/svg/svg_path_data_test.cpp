/*
 * Tests parse_path_data, which reads SVG path data into PathVerb values of four kinds (MoveTo,
 * LineTo, CubicTo, Close) in absolute coordinates. Each test runs a table of data strings against
 * the verbs, end points or control points expected from them. Relative commands, implicit repeats,
 * smooth curves, arcs and malformed input are all covered. Points are compared within a small
 * tolerance because the expected values pass through float arithmetic.
 */
#include "ui/svg/svg_path_data.h"

#include <gtest/gtest.h>

#include <vector>

namespace nesk::ui {
namespace {

using Kind = PathVerb::Kind;

// One verb and the point it ends at.
struct Step {
  Kind kind;
  Point end;
};

// A CubicTo keeps its two control points ahead of its end, so its end is points[2]; every other
// kind ends at points[0].
Point end_of(const PathVerb& v) { return v.kind == Kind::CubicTo ? v.points[2] : v.points[0]; }

// The 1e-4 tolerance absorbs float rounding from values such as 1e-3 and the thirds that come from
// raising a quadratic to a cubic.
void expect_near(Point a, Point b, const char* context) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << context;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << context;
}

// The rows show these rules. Extra pairs after M or m become lines, so "m1 1 1 1" ends at (2,2).
// After Z, a relative l starts from the subpath's start (1,1). Quadratic q and t come out as
// cubics. An arc with a zero radius becomes a line, an arc ending at its own start adds nothing,
// and empty data gives no verbs.
TEST(SvgPathData, ReadsEveryCommandAndForm) {
  struct Case {
    const char* data;
    std::vector<Step> steps;
  } cases[] = {
      {"M1 2L3 4", {{Kind::MoveTo, {1, 2}}, {Kind::LineTo, {3, 4}}}},
      {"M.5.5l.5.5", {{Kind::MoveTo, {0.5f, 0.5f}}, {Kind::LineTo, {1, 1}}}},
      {"M0-1 1e-3 2E2", {{Kind::MoveTo, {0, -1}}, {Kind::LineTo, {0.001f, 200}}}},
      {"M0,0 1,1 2,2", {{Kind::MoveTo, {0, 0}}, {Kind::LineTo, {1, 1}}, {Kind::LineTo, {2, 2}}}},
      {"m1 1 1 1", {{Kind::MoveTo, {1, 1}}, {Kind::LineTo, {2, 2}}}},
      {"M1 1m2 0", {{Kind::MoveTo, {1, 1}}, {Kind::MoveTo, {3, 1}}}},
      {"M0 0H5V6h-1v-1",
       {{Kind::MoveTo, {0, 0}}, {Kind::LineTo, {5, 0}}, {Kind::LineTo, {5, 6}}, {Kind::LineTo, {4, 6}},
        {Kind::LineTo, {4, 5}}}},
      {"M1 1L2 1Z l1 0", {{Kind::MoveTo, {1, 1}}, {Kind::LineTo, {2, 1}}, {Kind::Close, {}}, {Kind::LineTo, {2, 1}}}},
      {"M0 0c1 1 2 1 3 0s2-1 3 0", {{Kind::MoveTo, {0, 0}}, {Kind::CubicTo, {3, 0}}, {Kind::CubicTo, {6, 0}}}},
      {"M0 0q1 1 2 0t2 0", {{Kind::MoveTo, {0, 0}}, {Kind::CubicTo, {2, 0}}, {Kind::CubicTo, {4, 0}}}},
      {"M0 0A0 1 0 0 1 2 0", {{Kind::MoveTo, {0, 0}}, {Kind::LineTo, {2, 0}}}},
      {"M0 0A1 1 0 0 1 0 0", {{Kind::MoveTo, {0, 0}}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const auto verbs = parse_path_data(c.data);
    // An ASSERT inside the loop ends the whole test at the first failing row, which keeps the
    // indexing below within bounds.
    ASSERT_TRUE(verbs.ok()) << c.data << ": " << verbs.error().full_text();
    ASSERT_EQ(verbs.value().size(), c.steps.size()) << c.data;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(verbs.value()[i].kind, c.steps[i].kind) << c.data << " verb " << i;
      // Close carries no end point, so only its kind is checked.
      if (c.steps[i].kind != Kind::Close) expect_near(end_of(verbs.value()[i]), c.steps[i].end, c.data);
    }
  }
}

// S and T mirror the previous control point through the current point only after a curve of their
// own kind. For example, C's second control (2,1) mirrored through (3,0) gives (4,-1). For Q,
// (1,1) mirrored through (2,0) gives (3,-1), and the cubic's first control is then (2,0) +
// 2/3·((3,-1) − (2,0)).
TEST(SvgPathData, SmoothCurvesReflectOnlyTheirOwnFamily) {
  struct Case {
    const char* data;
    Point first_control_of_second_curve;
  } cases[] = {
      {"M0 0C1 1 2 1 3 0S5-1 6 0", {4, -1}},
      {"M0 0L3 0S5-1 6 0", {3, 0}},                            // after a line: the current point
      {"M0 0Q1 1 2 0T4 0", {2 + 2.0f / 3, -2.0f / 3}},        // mirrored (3,-1), raised to a cubic
      {"M0 0C1 1 2 1 3 0T4 0", {3, 0}},                        // T after a cubic does not reflect
  };
  for (const Case& c : cases) {
    const auto verbs = parse_path_data(c.data);
    ASSERT_TRUE(verbs.ok()) << c.data;
    // Verb 0 is the MoveTo, verb 1 the first curve or line, and verb 2 the smooth curve under
    // test.
    ASSERT_EQ(verbs.value().size(), 3u) << c.data;
    expect_near(verbs.value()[2].points[0], c.first_control_of_second_curve, c.data);
  }
}

// Each arc is split into cubics of at most a quarter turn. For example, a radius of .5 cannot span
// 4 units, so it is scaled up to 2 around a centre at (2,0), and the first quarter ends at (2,2).
TEST(SvgPathData, ArcsBecomeQuarterCurvesThroughTheRightSide) {
  struct Case {
    const char* data;
    std::size_t curves;
    Point first_curve_end;
  } cases[] = {
      {"M0 0a1 1 0 0 1 2 0", 2, {1, -1}},         // half circle, sweep flag set: over the top
      {"M0 0a1 1 0 0 0 2 0", 2, {1, 1}},          // and under it without
      {"M0 0A.5.5 0 0 0 4 0", 2, {2, 2}},         // radius too small: scaled to reach
      {"M0 0a1 1 0 011 1", 1, {1, 1}},            // flags written without separators
      {"M1 0a1 1 0 1 1 1 1", 3, {2, -1}},         // the large of two arcs: three quarters
      {"M0 0a2 1 90 0 1 0 4", 2, {1, 2}},         // rotated: the long axis runs down
  };
  for (const Case& c : cases) {
    const auto verbs = parse_path_data(c.data);
    ASSERT_TRUE(verbs.ok()) << c.data << ": " << verbs.error().full_text();
    // The count includes the leading MoveTo.
    ASSERT_EQ(verbs.value().size(), c.curves + 1) << c.data;
    for (std::size_t i = 1; i < verbs.value().size(); ++i) EXPECT_EQ(verbs.value()[i].kind, Kind::CubicTo) << c.data;
    expect_near(verbs.value()[1].points[2], c.first_curve_end, c.data);
  }
}

// Each string breaks one rule: a missing initial move, a lone or odd coordinate, an unknown
// letter, numbers after Z, an exponent without digits, an arc flag of 2, a truncated curve, or a
// dot with no digits.
TEST(SvgPathData, RefusesBrokenData) {
  for (const char* data : {"L1 1", "1 1", "M1", "M1 2 3", "M1 2X3 4", "M1 2Z3 4", "M1e 2", "M1 2A1 1 0 2 0 3 3",
                           "M1 2C1 2 3", "M..5 1"}) {
    EXPECT_FALSE(parse_path_data(data).ok()) << data;
  }
}

}  // namespace
}  // namespace nesk::ui
