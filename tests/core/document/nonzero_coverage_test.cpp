#include "core/document/nonzero_coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "support/polyline.h"

namespace nesk::core {
namespace {

struct Band {
  std::int64_t top = 0;
  std::uint32_t rows = 0;
};

// Coverage of `band` over the columns [left, left + width), swept in pieces of `step` rows as
// filling does.
std::vector<double> swept(const Path& outline, Band band, std::int64_t left, std::uint32_t width,
                          std::uint32_t step) {
  NonZeroCoverage coverage;
  coverage.start(outline, band.top, band.rows);
  std::vector<double> cells;
  for (std::uint32_t done = 0; done < band.rows; done += step) {
    const std::span<const double> rows = coverage.next_rows(left, width, std::min(step, band.rows - done));
    cells.insert(cells.end(), rows.begin(), rows.end());
  }
  return cells;
}

// The rows of `band` must hold what a band reaching three rows further either way holds there:
// a pixel's coverage does not depend on the band it is swept in (up to the raster's snapping of
// its sums, far below a step of alpha).
void expect_same_as_in_a_taller_band(const Path& outline, Band band, std::uint32_t step) {
  constexpr std::int64_t kLeft = -4;
  constexpr std::uint32_t kWidth = 56;
  const std::vector<double> cells = swept(outline, band, kLeft, kWidth, step);
  const std::vector<double> taller = swept(outline, {band.top - 3, band.rows + 6}, kLeft, kWidth, 64);
  ASSERT_EQ(cells.size(), std::size_t{band.rows} * kWidth);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const double there = taller[i + 3 * kWidth];
    if (cells[i] >= 0.0 && cells[i] <= 1.0 && std::fabs(cells[i] - there) <= 1e-5) continue;
    FAIL() << "row " << i / kWidth << " column " << i % kWidth << ": " << cells[i] << " against " << there;
  }
}

// Points a hair inside or outside the band's first or last row: a top that rounds onto the row
// past the band, or a bottom that rounds onto its first row.
TEST(NonZeroCoverage, EdgesAHairFromTheBandsEndsStayInTheBand) {
  struct Case {
    const char* name;
    Band band;
    std::initializer_list<Point> points;
  };
  const Case cases[] = {
      {"top just above the end", {-100, 100}, {{10, -50}, {20, -1e-20f}, {30, -40}}},
      {"apex just above the end", {-100, 100}, {{10, -1e-20f}, {20, -30}, {30, -1e-20f}}},
      {"bottom just below the start", {0, 32}, {{10, 1e-20f}, {20, 30}, {30, 1e-20f}}},
      {"bottom just above the start", {0, 32}, {{10, -1e-20f}, {20, 30}, {30, 5}}},
      {"flat just above the end", {-32, 32}, {{10, -1e-20f}, {30, -1e-20f}, {20, -20}}},
      {"spike through the end", {-32, 32}, {{10, -1e-30f}, {11, 1e-30f}, {12, -10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_same_as_in_a_taller_band(polyline(c.points, true), c.band, 32);
  }
}

// Random outlines whose points lie a tiny distance either side of a band's first and last rows,
// swept in pieces of random height.
TEST(NonZeroCoverage, RandomOutlinesAtTheBandsEnds) {
  std::mt19937 random(20240531);
  const float hairs[] = {0.0f, 1e-30f, 1e-20f, 1e-12f, 1e-7f, 1e-3f};
  const auto pick = [&](std::uint32_t count) { return std::uniform_int_distribution<std::uint32_t>(0, count - 1)(random); };
  for (int round = 0; round < 2000; ++round) {
    const auto rows = 1 + pick(40);
    // A band that ends or starts at zero, where float points come closest to its border.
    const std::int64_t tops[] = {-std::int64_t{rows}, 0, std::int64_t{pick(200)} - 100};
    const Band band{tops[pick(3)], rows};
    const double ends[] = {static_cast<double>(band.top), static_cast<double>(band.top + band.rows)};
    Path outline;
    const auto contours = 1 + pick(3);
    for (std::uint32_t c = 0; c < contours; ++c) {
      const auto count = 2 + pick(5);
      for (std::uint32_t p = 0; p < count; ++p) {
        const float x = std::uniform_real_distribution<float>(-8.0f, 56.0f)(random);
        double y = std::uniform_real_distribution<double>(ends[0] - 3.0, ends[1] + 3.0)(random);
        if (pick(4) != 0) y = ends[pick(2)] + (pick(2) == 0 ? -1.0 : 1.0) * hairs[pick(std::size(hairs))];
        const Point point{x, static_cast<float>(y)};
        if (p == 0) {
          outline.move_to(point);
        } else {
          outline.line_to(point);
        }
      }
      outline.close();
    }
    SCOPED_TRACE(round);
    expect_same_as_in_a_taller_band(outline, band, 1 + pick(rows));
    if (HasFatalFailure()) return;
  }
}

TEST(NonZeroCoverage, NoRowsCoverNothing) {
  NonZeroCoverage coverage;
  coverage.start(polyline({{0, -5}, {10, 5}, {0, 5}}, true), 0, 0);
  EXPECT_TRUE(coverage.next_rows(0, 8, 0).empty());
}

}  // namespace
}  // namespace nesk::core
