/*
 * Tests fill_path, which rasterizes a path's outline with the non-zero rule into an RGBA raster of
 * the target rectangle. Each pixel's alpha is its covered area, and the colour is premultiplied by
 * it. Calling it again on the same raster composites source-over, and an empty raster is sized to
 * the target. The tests compare alphas with exact areas from interval overlaps and check that
 * tiles of any origin reproduce the whole picture byte for byte. composite_premultiplied, which
 * places such a raster onto a bitmap, is tested at the end.
 */
#include "core/document/path_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/document/stroke.h"
#include "support/polyline.h"

namespace nesk::core {
namespace {

constexpr Paint kBlack{0, 0, 0, 255};

// Fills into a fresh empty vector, so the result holds only this path. fill_path gives it width *
// height * 4 bytes (400 for a 10 x 10 target).
std::vector<std::uint8_t> filled(const Path& path, const IntRect& target, Paint paint = kBlack) {
  std::vector<std::uint8_t> raster;
  fill_path(path, target, paint, raster);
  return raster;
}

// Converts image coordinates to the target's row-major index, 4 bytes per pixel. For target {14,
// 22, 4 x 3}, pixel (15, 22) starts at byte 4. The pixel must lie inside the target.
const std::uint8_t* at(const std::vector<std::uint8_t>& raster, const IntRect& target, std::int32_t x, std::int32_t y) {
  return &raster[(static_cast<std::size_t>(y - target.y) * target.width + static_cast<std::size_t>(x - target.x)) * 4];
}

// Sums every fourth byte from index 3, the alphas, as fractions of 255, so a fully covered pixel
// counts 1 and the total is in square pixels.
double covered_area(const std::vector<std::uint8_t>& raster) {
  double sum = 0;
  for (std::size_t i = 3; i < raster.size(); i += 4) sum += raster[i] / 255.0;
  return sum;
}

// Length of the intersection of two intervals, 0 when they are apart. Pixel [2, 3] against the
// edges [2.25, 20.75] gives 0.75.
double overlap(double a0, double a1, double b0, double b1) {
  return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

TEST(FillPath, RectangleWithFractionalEdgesIsExact) {
  const float x0 = 2.25f, y0 = 3.5f, x1 = 20.75f, y1 = 10.125f;
  const IntRect target{0, 0, 24, 14};
  const std::vector<std::uint8_t> raster = filled(polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true), target);
  for (std::int32_t y = 0; y < 14; ++y) {
    for (std::int32_t x = 0; x < 24; ++x) {
      const double area = overlap(x, x + 1, x0, x1) * overlap(y, y + 1, y0, y1);
      // The expected byte is the area times 255, rounded half up. Pixel (2, 3) is covered 0.75 x
      // 0.5 = 0.375, and 95.625 + 0.5 floors to 96.
      ASSERT_EQ(at(raster, target, x, y)[3], static_cast<int>(std::floor(area * 255 + 0.5))) << x << "," << y;
    }
  }
}

// Non-zero winding: where two contours of one orientation overlap, the pixel holds their union;
// of opposite orientations, the overlap winds zero times and stays empty. Both exact to the byte.
TEST(FillPath, OverlappingContoursCoverTheirUnionExactly) {
  // Square a spans 2.25..12.75 on both axes and square b spans 7.5..17.125, so they share [7.5,
  // 12.75] on each axis, which is what in_both measures.
  const float a0 = 2.25f, a1 = 12.75f, b0 = 7.5f, b1 = 17.125f;  // x and y edges of the squares
  const IntRect target{0, 0, 20, 20};
  const Path a = polyline({{a0, a0}, {a1, a0}, {a1, a1}, {a0, a1}}, true);
  for (const bool same_way : {true, false}) {
    Path both = a;
    const std::vector<Point> b = {{b0, b0}, {b1, b0}, {b1, b1}, {b0, b1}};
    both.move_to(b[0]);
    if (same_way) {
      for (std::size_t i = 1; i < 4; ++i) both.line_to(b[i]);
    } else {
      // After moving to b[0] this visits b[3], b[2] and b[1], so b winds against a.
      for (std::size_t i = 3; i > 0; --i) both.line_to(b[i]);
    }
    both.close();
    const std::vector<std::uint8_t> raster = filled(both, target);
    for (std::int32_t y = 0; y < 20; ++y) {
      for (std::int32_t x = 0; x < 20; ++x) {
        const double in_a = overlap(x, x + 1, a0, a1) * overlap(y, y + 1, a0, a1);
        const double in_b = overlap(x, x + 1, b0, b1) * overlap(y, y + 1, b0, b1);
        const double in_both = overlap(x, x + 1, b0, a1) * overlap(y, y + 1, b0, a1);
        // Same orientation winds the overlap twice and fills it once, giving the union. Opposite
        // orientations cancel there, so it is taken out of both squares. Pixel (10, 10) lies in
        // both: 255 in the first case, 0 in the second.
        const double area = same_way ? in_a + in_b - in_both : in_a + in_b - 2 * in_both;
        ASSERT_EQ(at(raster, target, x, y)[3], static_cast<int>(std::floor(area * 255 + 0.5)))
            << (same_way ? "same way " : "opposite ways ") << x << "," << y;
      }
    }
  }
}

TEST(FillPath, ShapesCoverTheirArea) {
  Path circle;
  circle.add_circle({30.4f, 25.7f}, 12.3f);
  Path ellipse;
  // The corners give semi-axes (70.75 - 5.5) / 2 = 32.625 and (40.5 - 8.25) / 2 = 16.125. 2 pi
  // times the longer one bounds the perimeter from above.
  ellipse.add_ellipse(5.5f, 8.25f, 70.75f, 40.5f);
  Path dot = polyline({{30.3f, 30.6f}, {30.3f, 30.6f}});
  // h is half the width of the right-angled turn's stroke.
  const double h = 5, pi = std::numbers::pi;
  // Chords cut off up to 1/256 of a pixel along each pixel of curved outline.
  const struct {
    const char* name;
    Path outline;
    double area;
    double curved_length;
  } cases[] = {
      {"circle", circle, pi * 12.3 * 12.3, 2 * pi * 12.3},
      {"ellipse", ellipse, pi * 32.625 * 16.125, 2 * pi * 32.625},
      {"stroked line", stroke_path(polyline({{10.3f, 20.7f}, {70.9f, 35.2f}}), 6), std::hypot(60.6, 14.5) * 6 + pi * 9,
       2 * pi * 3},
      {"dot of a zero-length stroke", stroke_path(dot, 10), pi * 25, 2 * pi * 5},
      // Two rectangles less their h x h overlap inside the turn, a quarter disc outside it, two caps.
      {"right-angled turn", stroke_path(polyline({{10.5f, 10.5f}, {40.5f, 10.5f}, {40.5f, 40.5f}}), 2 * h),
       2 * 30 * 2 * h - h * h + pi * h * h / 4 + pi * h * h, 2.5 * pi * h},
  };
  for (const auto& c : cases) {
    // The 80 x 60 target holds every case whole.
    const double area = covered_area(filled(c.outline, {0, 0, 80, 60}));
    // Edge pixels round to whole bytes, which may lean one way along a straight edge.
    EXPECT_NEAR(area, c.area, 0.25 + c.curved_length / 256) << c.name;
  }
}

TEST(FillPath, EdgesOutsideTheTargetStillCount) {
  // Only the left and right edges cross the targets' rows, and neither lies inside them.
  const Path band = polyline({{-500.5f, -800}, {40.25f, -800}, {40.25f, 900}, {-500.5f, 900}}, true);
  const struct {
    const char* name;
    IntRect target;
    std::uint8_t alpha;
  } cases[] = {
      {"inside, the left edge far away", {10, 10, 16, 16}, 255},
      {"right of the shape", {41, 10, 16, 16}, 0},
      {"far right of the shape", {3000, -20, 7, 5}, 0},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> raster = filled(band, c.target);
    // Every pixel of a target must hold the same alpha: fully inside or fully outside.
    for (std::size_t i = 3; i < raster.size(); i += 4) ASSERT_EQ(raster[i], c.alpha) << c.name << " " << i / 4;
  }
}

TEST(FillPath, ZeroLengthStrokeIsARoundDot) {
  const IntRect target{0, 0, 30, 30};
  // A width-10 stroke of a zero-length line at (15, 15) is a disc of radius 5.
  const std::vector<std::uint8_t> raster = filled(stroke_path(polyline({{15, 15}, {15, 15}}), 10), target);
  // At row 14, centre y = 14.5, the disc spans x from about 10.03 to 19.97. Pixels 10 to 19 are
  // touched and 9 and 20 are not; the same holds down column 14.
  for (std::int32_t i = 0; i < 30; ++i) {
    const bool inside = i >= 10 && i < 20;
    EXPECT_EQ(at(raster, target, i, 14)[3] > 0, inside) << i;
    EXPECT_EQ(at(raster, target, 14, i)[3] > 0, inside) << i;
  }
  EXPECT_EQ(at(raster, target, 14, 14)[3], 255);
  // The nearest point of pixel (10, 10) is (11, 11), 4 * sqrt(2), about 5.66, from the centre.
  // That is outside the radius, whereas a square cap would cover it.
  EXPECT_EQ(at(raster, target, 10, 10)[3], 0) << "round, not square";
}

TEST(FillPath, NothingToFillLeavesTheRasterTransparent) {
  Path zero;
  zero.add_circle({5, 5}, 0);
  const IntRect target{0, 0, 10, 10};
  // Neither a zero-radius circle nor a stroke of an empty path covers anything, so all 400 bytes
  // stay 0.
  EXPECT_EQ(filled(zero, target), std::vector<std::uint8_t>(400, 0));
  EXPECT_EQ(filled(stroke_path(Path{}, 4), target), std::vector<std::uint8_t>(400, 0));
}

TEST(FillPath, InteriorOfAnOpaquePaintIsExactlyTheColour) {
  const IntRect target{0, 0, 10, 10};
  const Path square = polyline({{1.5f, 1.5f}, {8.5f, 1.5f}, {8.5f, 8.5f}, {1.5f, 8.5f}}, true);
  const std::vector<std::uint8_t> opaque = filled(square, target, {200, 17, 99, 255});
  // Pixel (4, 4) is fully inside the square, so with alpha 255 it holds the paint unchanged.
  EXPECT_EQ(std::vector<std::uint8_t>(at(opaque, target, 4, 4), at(opaque, target, 4, 4) + 4),
            (std::vector<std::uint8_t>{200, 17, 99, 255}));
  // The same at the highlighter's opacity: (colour * 95 + 127) / 255.
  const std::vector<std::uint8_t> translucent = filled(square, target, {255, 100, 0, 95});
  EXPECT_EQ(std::vector<std::uint8_t>(at(translucent, target, 4, 4), at(translucent, target, 4, 4) + 4),
            (std::vector<std::uint8_t>{95, 37, 0, 95}));
  // A half-covered edge pixel: m = 128, a = (95 * 128 + 127) / 255 = 48.
  EXPECT_EQ(at(translucent, target, 1, 4)[3], 48);
}

// One outline filled once: where a translucent stroke crosses itself, or two contours of one path
// overlap, the pixels are no darker than elsewhere. Filling the same contours one after the other
// does darken the overlap.
TEST(FillPath, OverlapsWithinOnePathAreNotDarker) {
  const IntRect target{0, 0, 100, 100};
  const Paint highlighter{255, 220, 0, 95};
  const std::vector<std::uint8_t> cross =
      filled(stroke_path(polyline({{20, 20}, {80, 80}, {80, 20}, {20, 80}}), 8), target, highlighter);
  // At (50, 50) the two diagonal pieces of the stroke cross, yet coverage is capped at one layer,
  // so the alpha stays that of the paint.
  EXPECT_EQ(at(cross, target, 50, 50)[3], 95) << "the crossing";
  EXPECT_EQ(at(cross, target, 35, 35)[3], 95);
  EXPECT_EQ(std::vector<std::uint8_t>(at(cross, target, 50, 50), at(cross, target, 50, 50) + 4),
            std::vector<std::uint8_t>(at(cross, target, 35, 35), at(cross, target, 35, 35) + 4));

  Path left, right, both;
  left.add_circle({40, 50}, 20);
  right.add_circle({60, 50}, 20);
  both.add_circle({40, 50}, 20);
  both.add_circle({60, 50}, 20);
  const std::vector<std::uint8_t> together = filled(both, target, highlighter);
  EXPECT_EQ(at(together, target, 50, 50)[3], 95);
  // (30, 50) lies only in the left circle and (50, 50) in both, so equal alphas show the shared
  // part was filled once.
  EXPECT_EQ(at(together, target, 30, 50)[3], 95);
  std::vector<std::uint8_t> one_by_one;
  fill_path(left, target, highlighter, one_by_one);
  fill_path(right, target, highlighter, one_by_one);
  EXPECT_EQ(at(one_by_one, target, 30, 50)[3], 95);
  // The second fill goes over the first: 95 + (95 * (255 - 95) + 127) / 255 = 95 + 60 = 155.
  EXPECT_EQ(at(one_by_one, target, 50, 50)[3], 95 + (95 * 160 + 127) / 255) << "source-over of two fills";
}

// Renders every shape, one after the other, into the raster of `target`.
std::vector<std::uint8_t> render(const std::vector<std::pair<Path, Paint>>& shapes, const IntRect& target) {
  std::vector<std::uint8_t> raster;
  // All shapes share one raster, so each later shape composites over the earlier ones, as the
  // whole picture does.
  for (const auto& [outline, paint] : shapes) fill_path(outline, target, paint, raster);
  return raster;
}

TEST(FillPath, TilesMatchTheWholePicture) {
  Path freehand;
  freehand.move_to({300, 200});
  // 400 segments of a looping curve; the sin(37t) term adds small fast wiggles, giving many short,
  // sharply turning edges.
  for (int i = 1; i <= 400; ++i) {
    const double t = i / 400.0 * 2 * std::numbers::pi;
    freehand.line_to({static_cast<float>(300 + 270 * std::sin(3 * t) + 3.3 * std::sin(37 * t)),
                      static_cast<float>(200 + 180 * std::sin(2 * t + 0.3))});
  }
  Path ellipse;
  ellipse.add_ellipse(40.5f, 30.25f, 530.75f, 370.5f);
  Path arrow = polyline({{60.3f, 350.8f}, {420.6f, 90.1f}});
  // Two wings from the tip, 25 long, at 0.52 radians either side of the direction back along the
  // shaft.
  for (const float wing : {-0.52f, 0.52f}) {
    const float angle = std::atan2(90.1f - 350.8f, 420.6f - 60.3f);
    arrow.move_to({420.6f, 90.1f});
    arrow.line_to({420.6f - std::cos(angle + wing) * 25.0f, 90.1f - std::sin(angle + wing) * 25.0f});
  }
  Path step;
  step.add_circle({255.7f, 257.2f}, 19.5f);
  const std::vector<std::pair<Path, Paint>> shapes = {
      {stroke_path(polyline({{100, 60}, {500, 60}, {500, 330}, {100, 330}}, true), 9), {30, 140, 250, 255}},
      {stroke_path(ellipse, 5), {250, 40, 40, 255}},
      {stroke_path(freehand, 17.5f), {255, 230, 0, 95}},
      {stroke_path(arrow, 4), {10, 200, 90, 255}},
      {step, {120, 30, 200, 255}},
  };
  const IntRect whole{0, 0, 600, 400};
  const std::vector<std::uint8_t> expected = render(shapes, whole);
  // Guards against passing only because both sides are empty.
  ASSERT_GT(covered_area(expected), 10000);
  // Tiles on two grids, one of them cutting through the shapes off the picture's own grid.
  for (const std::int32_t shift : {0, -77}) {
    for (std::int32_t ty = shift; ty < 400; ty += 256) {
      for (std::int32_t tx = shift; tx < 600; tx += 256) {
        const IntRect tile{tx, ty, 256, 256};
        const std::vector<std::uint8_t> actual = render(shapes, tile);
        for (std::int32_t y = std::max(ty, 0); y < std::min(ty + 256, 400); ++y) {
          for (std::int32_t x = std::max(tx, 0); x < std::min(tx + 256, 600); ++x) {
            ASSERT_TRUE(std::equal(at(actual, tile, x, y), at(actual, tile, x, y) + 4, at(expected, whole, x, y)))
                << "pixel " << x << "," << y << " in the tile at " << tx << "," << ty << ": "
                << int{at(actual, tile, x, y)[3]} << " " << int{at(expected, whole, x, y)[3]};
          }
        }
      }
    }
  }
}

// A fixed stream of numbers, the same on every build.
class Numbers {
 public:
  // A 64-bit linear congruential step. The top 24 bits of the state divided by 2^24 give a
  // fraction in [0, 1) that a float holds exactly, so the shapes are the same on every build.
  float between(float low, float high) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return low + (high - low) * static_cast<float>(state_ >> 40) / static_cast<float>(1u << 24);
  }

 private:
  // Fixed seed: each run draws the same shapes and targets.
  std::uint64_t state_ = 20261213;
};

TEST(FillPath, RandomShapesMatchInRandomTargets) {
  Numbers numbers;
  std::vector<std::pair<Path, Paint>> shapes;
  for (int i = 0; i < 14; ++i) {
    Path path;
    // Kinds by i % 5: 0 is an open random walk, 1 a closed one, 2 an ellipse, 3 a zero-length
    // segment and 4 a circle.
    const int kind = i % 5;
    const float x = numbers.between(-100, 700), y = numbers.between(-100, 500);
    if (kind == 0 || kind == 1) {
      // A random walk, open or closed.
      path.move_to({x, y});
      float px = x, py = y;
      const int count = static_cast<int>(numbers.between(2, 60));
      for (int k = 0; k < count; ++k) {
        px += numbers.between(-40, 40), py += numbers.between(-40, 40);
        path.line_to({px, py});
      }
      if (kind == 1) path.close();
    } else if (kind == 2) {
      path.add_ellipse(x, y, x + numbers.between(-300, 300), y + numbers.between(-200, 200));
    } else if (kind == 3) {
      path.move_to({x, y});
      path.line_to({x, y});
    } else {
      path.add_circle({x, y}, numbers.between(0, 60));
    }
    // Of the 14 shapes, only i = 4 is a circle filled without stroking; i = 9 is odd and gets
    // stroked.
    const bool filled_only = kind == 4 && i % 2 == 0;
    const auto colour = static_cast<std::uint8_t>(numbers.between(0, 255));
    // Shapes with i divisible by 3 get the translucent alpha 95, so overlaps blend.
    const Paint paint{colour, static_cast<std::uint8_t>(255 - colour), 90,
                      i % 3 == 0 ? std::uint8_t{95} : std::uint8_t{255}};
    shapes.push_back({filled_only ? path : stroke_path(path, numbers.between(0.5f, 30)), paint});
  }
  const IntRect whole{0, 0, 600, 400};
  const std::vector<std::uint8_t> expected = render(shapes, whole);
  ASSERT_GT(covered_area(expected), 15000);
  for (int t = 0; t < 12; ++t) {
    // Casting truncates toward zero, so origins run from -59 to 589 and sizes from 1 to 299. Many
    // targets stick out of the picture, and only their part inside it is compared.
    const IntRect tile{
        static_cast<std::int32_t>(numbers.between(-60, 590)), static_cast<std::int32_t>(numbers.between(-60, 390)),
        static_cast<std::uint32_t>(numbers.between(1, 300)), static_cast<std::uint32_t>(numbers.between(1, 300))};
    const std::vector<std::uint8_t> actual = render(shapes, tile);
    for (std::int32_t y = std::max(tile.y, 0);
         y < std::min<std::int32_t>(tile.y + static_cast<std::int32_t>(tile.height), 400); ++y) {
      for (std::int32_t x = std::max(tile.x, 0);
           x < std::min<std::int32_t>(tile.x + static_cast<std::int32_t>(tile.width), 600); ++x) {
        ASSERT_TRUE(std::equal(at(actual, tile, x, y), at(actual, tile, x, y) + 4, at(expected, whole, x, y)))
            << "pixel " << x << "," << y << " in the target at " << tile.x << "," << tile.y;
      }
    }
  }
}

TEST(CompositePremultiplied, ByAlpha) {
  const struct {
    const char* name;
    std::uint8_t source[4];
    std::uint8_t canvas[4];
    // The straight colour is what composite_premultiplied is expected to pass on after dividing
    // the premultiplied channels by alpha.
    std::uint8_t straight[4];  // what blend_pixel receives
  } cases[] = {
      {"alpha 0 leaves the pixel", {0, 0, 0, 0}, {10, 20, 30, 200}, {}},
      {"alpha 255 takes the colour", {200, 17, 99, 255}, {10, 20, 30, 200}, {200, 17, 99, 255}},
      // 37 / (95 / 255) + 0.5 = 99.8; 95 / (95 / 255) + 0.5 = 255.5, capped.
      {"un-premultiplied", {37, 0, 95, 95}, {250, 250, 250, 255}, {99, 0, 255, 95}},
      {"un-premultiplied over transparency", {1, 2, 3, 4}, {0, 0, 0, 0}, {64, 128, 191, 4}},
      {"a channel above alpha is capped", {200, 100, 0, 100}, {0, 0, 0, 255}, {255, 255, 0, 100}},
  };
  for (const auto& c : cases) {
    Bitmap canvas{1, 1, {c.canvas[0], c.canvas[1], c.canvas[2], c.canvas[3]}};
    const std::vector<std::uint8_t> source(c.source, c.source + 4);
    composite_premultiplied(canvas, {0, 0, 1, 1}, {0, 0, 1, 1}, source);
    std::uint8_t expected[4] = {c.canvas[0], c.canvas[1], c.canvas[2], c.canvas[3]};
    // The expected pixel comes from blend_pixel itself, so this checks only the un-premultiplying
    // and the hand-off, not blend_pixel's arithmetic.
    blend_pixel(expected, c.straight[0], c.straight[1], c.straight[2], c.straight[3]);
    EXPECT_EQ(canvas.pixels, std::vector<std::uint8_t>(expected, expected + 4)) << c.name;
  }
}

TEST(CompositePremultiplied, PlacesTheTargetOnTheCanvasAndClipsIt) {
  // Canvas of image pixels {10, 20, 6 x 4}; the target {14, 22, 4 x 3} sticks out on the right.
  Bitmap canvas{6, 4, std::vector<std::uint8_t>(6 * 4 * 4, 0)};
  std::vector<std::uint8_t> raster(4 * 3 * 4, 0);
  // Every raster pixel is opaque red.
  for (std::size_t i = 0; i < raster.size(); i += 4) raster[i] = raster[i + 3] = 255;
  composite_premultiplied(canvas, {10, 20, 6, 4}, {14, 22, 4, 3}, raster);
  for (std::uint32_t y = 0; y < 4; ++y) {
    for (std::uint32_t x = 0; x < 6; ++x) {
      // The target starts 14 - 10 = 4 columns and 22 - 20 = 2 rows into the canvas. Only columns 4
      // and 5 and rows 2 and 3 lie on it; the rest of the 4 x 3 raster falls off the right and
      // bottom.
      const bool painted = x >= 4 && y >= 2;
      EXPECT_EQ(canvas.pixels[(y * 6 + x) * 4 + 3], painted ? 255 : 0) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace nesk::core
