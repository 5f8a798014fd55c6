#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace nesk::core {

// Exact-area coverage of closed outlines over a grid of width x height cells, y growing downward.
// Each edge records, per cell, the signed area it adds; the coverage of a cell is the running sum
// of those records through the grid in row order. Overlapping contours of one winding add up, so
// coverage may exceed 1 and callers clamp it.
class CoverageRaster {
 public:
  // Starts an empty grid; the cell storage is kept between glyphs.
  void reset(std::uint32_t width, std::uint32_t height);

  // Edges in grid coordinates; every contour must end where it began. Edges may lie outside the
  // grid: left of it they still carry their winding into the cells of their rows, right of it
  // they only cancel it.
  void line(float x0, float y0, float x1, float y1);
  // The same edge in double precision: float geometry moved by whole cells stays exact, so the
  // same outline gives the same coverage wherever the grid's origin lies.
  void edge(double x0, double y0, double x1, double y1);
  void quadratic(float x0, float y0, float cx, float cy, float x1, float y1);
  void cubic(float x0, float y0, float c0x, float c0y, float c1x, float c1y, float x1, float y1);
  // A piece of edge that stays within one row, from x = xa at its top to x = xb at its bottom,
  // `height` tall and negative when it runs upward; it may lie outside the grid sideways, as
  // edges may.
  void row_piece(std::size_t row, double xa, double xb, double height);

  // Turns the recorded areas into signed coverage, row after row; call once per outline.
  std::span<const double> accumulate();
  // The columns [first, end) of `row` that an edge reached; after accumulate() every cell of the
  // row outside them is zero.
  std::pair<std::uint32_t, std::uint32_t> reached(std::uint32_t row) const;

  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }

 private:
  void row_span(std::size_t row, double xa, double xb, double height);
  void clipped_span(std::size_t row, double xa, double xb, double height);

  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  // width * height cells plus two: an edge on the right border writes just past its row.
  std::vector<double> cells_;
  // Per row, the first and one past the last cell written, counted from the row's start; the
  // last may be the next row's first cell. The running sum is zero everywhere else.
  std::vector<std::uint32_t> first_;
  std::vector<std::uint32_t> last_;
};

}  // namespace nesk::core
