/*
 * Checks stroke_path, which turns a path into closed outlines covering every point within half the
 * width of it. Signed areas give each outline's winding and size, and point-to-path distances
 * predict which pixels fill_path must cover fully and which it must leave empty. Fixed shapes and
 * a seeded random batch both go through expect_covers_points_near, which reads the alpha byte of
 * each RGBA pixel.
 */
#include "core/document/stroke.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "core/document/path_raster.h"
#include "support/polyline.h"

namespace nesk::core {
namespace {

// Shoelace sum that wraps the last point back to the first, so the sign gives the winding: for
// (0,0),(1,0),(1,1),(0,1) the terms are 0, 1, 1, 0 and the area is +1.
double signed_area(const Path& path, const Path::Contour& contour) {
  double twice = 0;
  for (std::size_t i = 0; i < contour.count; ++i) {
    const Point a = path.points()[contour.first + i];
    const Point b = path.points()[contour.first + (i + 1) % contour.count];
    twice += double{a.x} * b.y - double{b.x} * a.y;
  }
  return twice / 2;
}

double distance_to_segment(double px, double py, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double squared = dx * dx + dy * dy;
  // t is the point's projection onto the segment, clamped to its ends; a zero-length segment takes
  // t = 0. For a=(0,0), b=(10,0), p=(15,3): t = 150 / 100 = 1.5, clamped to 1, giving hypot(-5,
  // -3) ≈ 5.83.
  const double t = squared == 0 ? 0 : std::clamp(((px - a.x) * dx + (py - a.y) * dy) / squared, 0.0, 1.0);
  return std::hypot(a.x + t * dx - px, a.y + t * dy - py);
}

double distance_to_path(const Path& path, double px, double py) {
  double best = INFINITY;
  for (const Path::Contour& contour : path.contours()) {
    const Point* p = path.points().data() + contour.first;
    // A closed contour also measures its wrap-around edge from the last point to the first; an
    // open one has one edge fewer than points.
    const std::size_t edges = contour.closed ? contour.count : contour.count - 1;
    // A lone point has no edges, so its distance is taken to the point itself.
    if (contour.count == 1) best = std::min(best, std::hypot(p[0].x - px, p[0].y - py));
    for (std::size_t i = 0; i < edges; ++i)
      best = std::min(best, distance_to_segment(px, py, p[i], p[(i + 1) % contour.count]));
  }
  return best;
}

TEST(StrokePath, NothingToStroke) {
  Path zero_circle;
  // A circle of radius 0 adds nothing, so it serves as one more empty input.
  zero_circle.add_circle({5, 5}, 0);
  EXPECT_TRUE(zero_circle.empty());
  Path lone_move;
  lone_move.move_to({3, 4});
  const struct {
    const char* name;
    Path path;
    float width;
  } cases[] = {
      {"empty path", Path{}, 4},
      {"circle of radius 0", zero_circle, 4},
      {"a move without a line", lone_move, 4},
      {"width 0", polyline({{1, 1}, {9, 9}}), 0},
      {"width not a number", polyline({{1, 1}, {9, 9}}), NAN},
  };
  for (const auto& c : cases) EXPECT_TRUE(stroke_path(c.path, c.width).empty()) << c.name;
}

TEST(StrokePath, ContoursAndOrientation) {
  const Path open = stroke_path(polyline({{10, 10}, {40, 10}, {40, 30}}), 4);
  ASSERT_EQ(open.contours().size(), 1u);
  EXPECT_TRUE(open.contours()[0].closed);

  const Path ring = stroke_path(polyline({{10, 10}, {40, 10}, {40, 30}, {10, 30}}, true), 4);
  ASSERT_EQ(ring.contours().size(), 2u);
  // Only the signs and sizes of the two areas are compared, so either outline may come first.
  const double outer = signed_area(ring, ring.contours()[0]);
  const double inner = signed_area(ring, ring.contours()[1]);
  EXPECT_LT(outer * inner, 0) << "outer and inner outlines wind opposite ways";
  // A 30 x 20 frame 4 wide: square corners inside, corners of radius 2 outside.
  EXPECT_NEAR(std::abs(std::abs(outer) - std::abs(inner)), 2 * (30 + 20) * 4 - (16 - 4 * std::numbers::pi), 0.1);

  Path two = polyline({{0, 0}, {5, 5}});
  two.move_to({20, 20});
  // A line back to its own start makes a zero-length contour, which still strokes to a dot.
  two.line_to({20, 20});
  EXPECT_EQ(stroke_path(two, 3).contours().size(), 2u) << "one outline per contour, the dot included";
}

TEST(Path, LineAfterCloseStartsAtTheClosedContoursStart) {
  Path path = polyline({{1, 2}, {5, 2}, {5, 6}}, true);
  path.line_to({9, 9});
  path.line_to({NAN, 3});
  ASSERT_EQ(path.contours().size(), 2u);
  const Path::Contour second = path.contours()[1];
  EXPECT_EQ(second.count, 2u) << "the point that is not a number is ignored";
  EXPECT_EQ(path.points()[second.first], (Point{1, 2}));
  EXPECT_EQ(path.points()[second.first + 1], (Point{9, 9}));
}

TEST(StrokePath, InnerCornerIsCountedOnce) {
  // The inner edges of a right-angled turn meet at (35.5, 15.5), the centre of pixel (35, 15),
  // which the stroke covers three quarters of; the two segments' overlap, counted twice, would
  // fill it.
  const IntRect target{0, 0, 50, 50};
  std::vector<std::uint8_t> raster;
  // Half width 5 puts the inner edges on y = 15.5 and x = 35.5; pixels (34, 15) and (35, 16) each
  // straddle one edge and are half covered.
  fill_path(stroke_path(polyline({{10.5f, 10.5f}, {40.5f, 10.5f}, {40.5f, 40.5f}}), 10), target, {0, 0, 0, 255},
            raster);
  // Alpha is byte 3 of each RGBA pixel, at (row * 50 + column) * 4 + 3.
  EXPECT_EQ(raster[(15 * 50 + 35) * 4 + 3], 191);
  EXPECT_EQ(raster[(15 * 50 + 34) * 4 + 3], 128);
  EXPECT_EQ(raster[(16 * 50 + 35) * 4 + 3], 128);
}

// The stroke is every point within width / 2 of the path: pixels wholly inside it are fully
// covered and pixels wholly outside it are empty, wherever the pieces of the outline meet.
void expect_covers_points_near(const char* name, const Path& path, float width) {
  const IntRect target{0, 0, 120, 100};
  std::vector<std::uint8_t> raster;
  fill_path(stroke_path(path, width), target, {0, 0, 0, 255}, raster);
  const double half = width * 0.5;
  int wrong = 0;
  // Reporting stops after five wrong pixels so one bad case does not flood the log.
  for (std::uint32_t y = 0; y < target.height && wrong < 5; ++y) {
    for (std::uint32_t x = 0; x < target.width && wrong < 5; ++x) {
      const double d = distance_to_path(path, x + 0.5, y + 0.5);
      const std::uint8_t alpha = raster[(y * target.width + x) * 4 + 3];
      // A pixel whose centre is more than 0.75 from the boundary lies wholly on one side, since
      // its half diagonal is about 0.71; nearer pixels may hold any coverage.
      if ((d < half - 0.75 && alpha != 255) || (d > half + 0.75 && alpha != 0)) {
        ADD_FAILURE() << name << ": pixel " << x << "," << y << " at distance " << d << " has alpha " << int{alpha};
        ++wrong;
      }
    }
  }
}

TEST(StrokePath, CoversExactlyThePointsNearThePath) {
  std::vector<Point> freehand;
  for (int i = 0; i <= 120; ++i) {
    const double t = i / 120.0 * 2 * std::numbers::pi;
    freehand.push_back(
        {static_cast<float>(60 + 45 * std::sin(2 * t)), static_cast<float>(50 + 35 * std::sin(3 * t + 0.4))});
  }
  Path freehand_path;
  freehand_path.move_to(freehand[0]);
  // The loop adds the start point again, so the first segment has zero length; at t = 2 pi the
  // last point also returns to the start.
  for (const Point& p : freehand) freehand_path.line_to(p);
  Path dense;
  dense.move_to({20, 50});
  // Steps 0.9 apart under a stroke 24 wide put each point within half the width of many
  // neighbouring segments.
  for (int i = 1; i <= 80; ++i) dense.line_to({20 + i * 0.9f, static_cast<float>(50 + 20 * std::sin(i * 0.15))});
  Path ellipse;
  ellipse.add_ellipse(15.5f, 20.25f, 105.75f, 80.5f);

  const struct {
    const char* name;
    Path path;
    float width;
  } cases[] = {
      {"zig-zag with sharp turns", polyline({{10, 10}, {30, 70}, {50, 10}, {55, 70}, {60, 12}, {100, 40}}), 6},
      {"closed rectangle", polyline({{10, 10}, {100, 10}, {100, 80}, {10, 80}}, true), 4},
      {"turn back over itself", polyline({{20.5f, 30.5f}, {90.25f, 30.5f}, {40, 30.5f}}), 7},
      {"freehand crossing itself", freehand_path, 9},
      {"dense points, wide", dense, 24},
      {"ellipse", ellipse, 5},
      {"thin closed triangle", polyline({{15, 15}, {100, 20}, {16, 24}}, true), 10},
      // Sides as long as the half width: the inner corners of a ring must not meet and cancel.
      {"small closed square, wide", polyline({{50, 50}, {54, 50}, {54, 54}, {50, 54}}, true), 8},
      {"dot", polyline({{50.3f, 40.6f}, {50.3f, 40.6f}}), 10},
  };
  for (const auto& c : cases) expect_covers_points_near(c.name, c.path, c.width);
}

TEST(StrokePath, CoversExactlyThePointsNearRandomPaths) {
  std::uint64_t state = 4242;
  const auto between = [&state](float low, float high) {
    // A linear congruential step from a fixed seed, so every run draws the same paths.
    state = state * 6364136223846793005u + 1442695040888963407u;
    // The top 24 bits of the state over 2^24 give a fraction in [0, 1) that a float holds exactly.
    return low + (high - low) * static_cast<float>(state >> 40) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 40; ++i) {
    // Short steps and wide strokes as often as long steps and thin ones, open and closed.
    const float step = between(1, 40);
    Path path;
    float x = between(20, 100), y = between(20, 80);
    path.move_to({x, y});
    // Truncating a draw in [1, 25) gives 1 to 24 segments.
    for (int k = static_cast<int>(between(1, 25)); k > 0; --k) {
      // Points stay inside the 120 x 100 target that expect_covers_points_near rasterises.
      x = std::clamp(x + between(-step, step), 0.0f, 120.0f);
      y = std::clamp(y + between(-step, step), 0.0f, 100.0f);
      path.line_to({x, y});
    }
    // Odd iterations close the path, even ones leave it open.
    if (i % 2 == 1) path.close();
    const std::string name = "random path " + std::to_string(i);
    expect_covers_points_near(name.c_str(), path, between(0.5f, 30));
  }
}

}  // namespace
}  // namespace nesk::core
