/*
 * Tests CoverageRaster by drawing closed outlines and checking the per-cell areas it returns. Each
 * test calls reset with a width and height, adds edges with line, quadratic, cubic or edge, then
 * reads accumulate, a row-major span indexed row * width + column. Most checks compare absolute
 * values, because the sign of a cell follows the outline's winding. The checks cover exact
 * rectangle areas in both windings, total areas of curved shapes, exact ones for fully covered
 * cells, and clipping of edges that run past the grid.
 */
#include "core/document/coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace nesk::core {
namespace {

// Length shared by intervals [a0, a1] and [b0, b1], or zero when they miss; overlap(1, 2, 1.25,
// 3.75) is 0.75.
double overlap(double a0, double a1, double b0, double b1) { return std::max(0.0, std::min(a1, b1) - std::max(a0, b0)); }

// For one closed outline inside the grid, the sum of all cells is its enclosed area, with the sign
// of its winding.
double total(std::span<const double> coverage) { return std::accumulate(coverage.begin(), coverage.end(), 0.0); }

TEST(CoverageRaster, RectangleCoversExactAreasInBothWindings) {
  // Cell (1, 1) should hold overlap(1, 2, 1.25, 3.75) * overlap(1, 2, 1.5, 3.5) = 0.75 * 0.5 =
  // 0.375; cells outside columns 1..3 or rows 1..3 hold zero.
  const double x0 = 1.25, y0 = 1.5, x1 = 3.75, y1 = 3.5;
  for (const bool clockwise : {true, false}) {
    CoverageRaster raster;
    raster.reset(5, 5);
    const float xs[4] = {1.25f, 3.75f, 3.75f, 1.25f};
    const float ys[4] = {1.5f, 1.5f, 3.5f, 3.5f};
    for (int i = 0; i < 4; ++i) {
      const int a = clockwise ? i : 3 - i;
      // Counterclockwise walks the corners backwards: i = 0 gives edge 3 to 2, i = 1 gives 2 to 1,
      // i = 2 gives 1 to 0, and i = 3 gives 0 to 3.
      const int b = clockwise ? (i + 1) % 4 : (6 - i) % 4;
      raster.line(xs[a], ys[a], xs[b], ys[b]);
    }
    const std::span<const double> coverage = raster.accumulate();
    for (int row = 0; row < 5; ++row) {
      for (int column = 0; column < 5; ++column) {
        const double expected = overlap(column, column + 1, x0, x1) * overlap(row, row + 1, y0, y1);
        EXPECT_NEAR(std::abs(coverage[row * 5 + column]), expected, 1e-9) << column << "," << row;
      }
    }
  }
}

TEST(CoverageRaster, CurvesCoverTheirArea) {
  struct Case {
    const char* name;
    void (*draw)(CoverageRaster&);
    double area;
  };
  const Case cases[] = {
      // A parabolic arch over a base of 10 rising 5 encloses two thirds of its 10 x 5 box.
      {"quadratic arch",
       [](CoverageRaster& r) {
         // The curve's midpoint is 0.25 * 11 + 0.5 * 1 + 0.25 * 11 = 6, so the arch rises 5 above
         // the base at y 11, and the line closes it.
         r.quadratic(1, 11, 6, 1, 11, 11);
         r.line(11, 11, 1, 11);
       },
       100.0 / 3.0},
      // A circle of radius 10 from four cubics (their radius strays by under 0.03 %).
      {"cubic circle",
       [](CoverageRaster& r) {
         // Centre 12 and radius 10 keep the circle within cells 2..22 of the 24-wide grid, so
         // nothing is clipped.
         const float k = 5.522847f, c = 12, R = 10;
         r.cubic(c + R, c, c + R, c + k, c + k, c + R, c, c + R);
         r.cubic(c, c + R, c - k, c + R, c - R, c + k, c - R, c);
         r.cubic(c - R, c, c - R, c - k, c - k, c - R, c, c - R);
         r.cubic(c, c - R, c + k, c - R, c + R, c - k, c + R, c);
       },
       314.159265},
      {"triangle", [](CoverageRaster& r) {
         r.line(0.5f, 0.5f, 9.5f, 2.25f);
         r.line(9.5f, 2.25f, 3.75f, 8.0f);
         r.line(3.75f, 8.0f, 0.5f, 0.5f);
       },
       0.5 * std::abs(9.0 * 7.5 - 1.75 * 3.25)},
  };
  for (const Case& c : cases) {
    CoverageRaster raster;
    raster.reset(24, 24);
    c.draw(raster);
    const std::span<const double> coverage = raster.accumulate();
    // Tolerance is 0.1 % of the expected area, which leaves room for the flattening of curves.
    EXPECT_NEAR(std::abs(total(coverage)), c.area, c.area * 1e-3) << c.name;
    for (const double cell : coverage) ASSERT_LE(std::abs(cell), 1.0 + 1e-9) << c.name;
  }
}

TEST(CoverageRaster, FullCellsAreExactlyOne) {
  // Many short edges down one side must still add up to whole rows.
  CoverageRaster raster;
  // The walls run from x 0.7 to 6.2 and from y 0.3 to 39.1, so columns 1..5 of rows 1..37 lie
  // wholly inside.
  raster.reset(8, 40);
  float y = 0.3f;
  for (int i = 0; i < 97; ++i) {
    // Each end is computed from i, not by adding 0.4 again and again, so float error does not
    // build up along the wall.
    const float next = 0.3f + 0.4f * static_cast<float>(i + 1);
    raster.line(0.7f, y, 0.7f, next);
    y = next;
  }
  raster.line(0.7f, y, 6.2f, y);
  raster.line(6.2f, y, 6.2f, 0.3f);
  raster.line(6.2f, 0.3f, 0.7f, 0.3f);
  const std::span<const double> coverage = raster.accumulate();
  for (int row = 1; row < 38; ++row) {
    // ASSERT_EQ demands exactly 1.0: the 97 pieces of 0.4 rows must sum to whole rows with no
    // rounding left over.
    for (int column = 1; column < 6; ++column) ASSERT_EQ(std::abs(coverage[row * 8 + column]), 1.0);
  }
}

TEST(CoverageRaster, EdgesOutsideTheGridAreCut) {
  CoverageRaster raster;
  raster.reset(4, 4);
  // The square spans -2..6 around a 4 x 4 grid, so every cell is fully covered once its edges are
  // cut to the grid.
  raster.line(-2, -2, 6, -2);
  raster.line(6, -2, 6, 6);
  raster.line(6, 6, -2, 6);
  raster.line(-2, 6, -2, -2);
  const std::span<const double> coverage = raster.accumulate();
  for (const double cell : coverage) EXPECT_DOUBLE_EQ(std::abs(cell), 1.0);
}

TEST(CoverageRaster, ClippedEdgesKeepTheAreasInsideTheGrid) {
  // A triangle reaching past both sides of a narrow grid: its cells match the same cells of a
  // grid wide enough to hold it.
  const auto draw = [](CoverageRaster& r, double shift) {
    // A shift of 8 moves narrow column c onto wide column c + 8; x then runs from -6.7 to 20.6 on
    // the narrow grid, past both of its sides.
    r.edge(1.3 - shift, 0.2, 28.6 - shift, 3.7);
    r.edge(28.6 - shift, 3.7, 9.1 - shift, 7.9);
    r.edge(9.1 - shift, 7.9, 1.3 - shift, 0.2);
  };
  CoverageRaster wide, narrow;
  wide.reset(30, 8);
  narrow.reset(10, 8);
  draw(wide, 0);
  draw(narrow, 8);
  const std::span<const double> all = wide.accumulate();
  const std::span<const double> part = narrow.accumulate();
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 10; ++column) {
      // No abs here, so clipping must keep the sign as well as the area.
      EXPECT_NEAR(part[row * 10 + column], all[row * 30 + column + 8], 1e-9) << column << "," << row;
    }
  }
}

}  // namespace
}  // namespace nesk::core
