#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/document/coverage.h"
#include "core/document/path.h"

namespace nesk::core {

// The exact area of each pixel where an outline's winding number is not zero: every point of the
// non-zero fill counts once, however many contours cover it. Signed edge areas alone (what
// CoverageRaster sums) count a point once per turn of winding, which darkens anti-aliased edges
// wherever pieces of one stroke overlap: the tip of an arrow, a stroke that turns back or crosses
// itself.
//
// Rows are swept from the top, one pixel row at a time. Within a row the outline's edges are cut
// where they start, end or cross, so that between two cuts their order from left to right is
// fixed; there the winding is counted edge by edge and only the edges where it leaves or returns
// to zero, the outline of the filled area, go into the coverage raster. Every decision is taken in
// image coordinates, never in those of the grid, so a pixel's coverage does not depend on the
// rectangle it is rendered in.
class NonZeroCoverage {
 public:
  // Takes the edges of `outline` (image coordinates, every contour taken as closed) for a sweep of
  // `rows` image rows from the row `top` on.
  void start(const Path& outline, std::int64_t top, std::uint32_t rows);

  // Coverage of the next `rows` image rows over the `width` pixels from the image column `left`,
  // row after row, each value within [0, 1].
  std::span<const double> next_rows(std::int64_t left, std::uint32_t width, std::uint32_t rows);
  // The columns [first, end) of one of those rows that may be covered; the rest are zero.
  std::pair<std::uint32_t, std::uint32_t> reached(std::uint32_t row) const { return raster_.reached(row); }

 private:
  // An edge from its top to its bottom; winding is +1 when the outline runs down along it. Its
  // ends are kept exact, so pieces of edges that meet at a point share that point's x.
  struct Edge {
    double x_top = 0;
    double y_top = 0;
    double x_bottom = 0;
    double y_bottom = 0;
    double dxdy = 0;
    int winding = 0;
    double x_at(double y) const { return y == y_bottom ? x_bottom : x_top + (y - y_top) * dxdy; }
  };

  // A horizontal edge: it adds no area and no winding, but it joins the edges at its ends.
  struct Flat {
    double y = 0;
    double x_min = 0;
    double x_max = 0;
  };

  // The part of an edge inside the current row (a flat one has no edge and no height), with the
  // run of it that bounds the filled area and has not been written yet: from run_top on, entering
  // the area (+1), leaving it (-1) or inside it (0).
  struct Piece {
    const Edge* edge = nullptr;
    double top = 0;
    double bottom = 0;
    double x_min = 0;
    double x_max = 0;
    double run_top = 0;
    int winding = 0;
    int run_sign = 0;
  };

  // A piece of the row by the left end of its span of x.
  struct ByX {
    double x = 0;
    std::uint32_t piece = 0;
  };

  void sweep_row(std::size_t grid_row, double left, double right);
  void fill_cluster(std::size_t grid_row, double left, int winding_left);
  void sample_cluster(std::size_t grid_row, double left, int winding_left);
  void add_crossings();
  // Writes a piece that has the same winding on its left over all its height.
  void fill_beside(std::size_t grid_row, double left, const Piece& piece, int winding_left);
  void close_run(std::size_t grid_row, double left, Piece& piece, double until);

  std::vector<Edge> edges_;
  // Indices of edges_ by the row they start in: those of row r from by_start_[starts_[r]] on.
  std::vector<std::uint32_t> by_start_;
  std::vector<std::uint32_t> starts_;
  std::vector<Flat> flats_;  // from the top down
  std::size_t next_flat_ = 0;
  std::vector<std::uint32_t> active_;
  std::int64_t first_row_ = 0;
  std::int64_t row_ = 0;
  std::vector<Piece> pieces_;
  std::vector<ByX> by_x_;
  std::vector<Piece> cluster_;
  std::vector<double> cuts_;
  std::vector<std::uint32_t> order_;
  std::vector<double> keys_;
  CoverageRaster raster_;
};

}  // namespace nesk::core
