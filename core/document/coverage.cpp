#include "core/document/coverage.h"

#include <algorithm>
#include <cmath>

#include "core/document/curve_flattening.h"

// Written here rather than taken from the font library: its rasteriser samples coverage its own
// way, while pictures must follow this one's rules (exact signed areas, one running sum).

namespace nesk::core {
namespace {

// Rounding noise (far below 2^-20) must not turn a fully covered cell into 254 under the
// truncating alpha rule, so sums are snapped to multiples of 2^-20: adding 1.5 * 2^32 leaves a
// double whose last bit is worth 2^-20, which rounds to nearest without a call per cell.
double snap(double coverage) {
  constexpr double kShift = 6442450944.0;
  return (coverage + kShift) - kShift;
}

}  // namespace

void CoverageRaster::reset(std::uint32_t width, std::uint32_t height) {
  // Only the cells that edges reached can be other than zero: clearing those is far less than
  // clearing the whole grid, most of which a stroke's box leaves empty.
  for (std::size_t row = 0; row < first_.size(); ++row) {
    if (first_[row] >= last_[row]) continue;
    const std::size_t start = row * width_;
    std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(start + first_[row]),
              cells_.begin() + static_cast<std::ptrdiff_t>(std::min(cells_.size(), start + last_[row])), 0.0);
  }
  width_ = width;
  height_ = height;
  cells_.resize(static_cast<std::size_t>(width) * height + 2, 0.0);
  first_.assign(height, UINT32_MAX);
  last_.assign(height, 0);
}

void CoverageRaster::line(float x0, float y0, float x1, float y1) { edge(x0, y0, x1, y1); }

void CoverageRaster::edge(double x0, double y0, double x1, double y1) {
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  if (y0 == y1) return;
  double direction = 1.0;
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
    direction = -1.0;
  }
  const double top = std::max(y0, 0.0);
  const double bottom = std::min(y1, static_cast<double>(height_));
  if (top >= bottom) return;
  const double dxdy = (x1 - x0) / (y1 - y0);
  for (auto row = static_cast<double>(static_cast<std::int64_t>(top)); row < bottom; row += 1.0) {
    const double ya = std::max(row, top);
    const double yb = std::min(row + 1.0, bottom);
    if (yb <= ya) continue;
    row_piece(static_cast<std::size_t>(row), x0 + (ya - y0) * dxdy, x0 + (yb - y0) * dxdy, direction * (yb - ya));
  }
}

void CoverageRaster::row_piece(std::size_t row, double xa, double xb, double height) {
  const double right_edge = width_;
  if (xa >= 0.0 && xa <= right_edge && xb >= 0.0 && xb <= right_edge) {
    row_span(row, xa, xb, height);
  } else {
    clipped_span(row, xa, xb, height);
  }
}

// A piece of edge that leaves the grid sideways: beyond a border it runs along that border for
// the height it spends there, so it still carries its winding across the row (and cancels it at
// the right border) without moving any area inside the grid.
void CoverageRaster::clipped_span(std::size_t row, double xa, double xb, double height) {
  const double right_edge = width_;
  // Where the piece crosses the borders, as fractions of its height from xa.
  double cuts[4] = {0.0, 0.0, 0.0, 1.0};
  int count = 1;
  for (const double border : {0.0, right_edge}) {
    const double t = (border - xa) / (xb - xa);
    if (t > 0.0 && t < 1.0) cuts[count++] = t;
  }
  cuts[count] = 1.0;
  if (count == 3 && cuts[2] < cuts[1]) std::swap(cuts[1], cuts[2]);
  for (int i = 0; i < count; ++i) {
    const double from = cuts[i], to = cuts[i + 1];
    const double a = std::clamp(xa + (xb - xa) * from, 0.0, right_edge);
    const double b = std::clamp(xa + (xb - xa) * to, 0.0, right_edge);
    row_span(row, a, b, height * (to - from));
  }
}

// One edge segment inside a row: for every cell it crosses, the share of its height to the right of
// it goes to that cell and the rest to the next one, so the running sum carries the full height to
// every cell further right. The area to the right of a straight segment does not depend on its
// direction, only the sign of the height does.
void CoverageRaster::row_span(std::size_t row, double xa, double xb, double height) {
  if (xa > xb) std::swap(xa, xb);
  double* cells = cells_.data() + row * width_;
  // Both ends lie in [0, width], where truncation is the floor.
  const auto first = static_cast<double>(static_cast<std::int64_t>(xa));
  const auto last = static_cast<double>(static_cast<std::int64_t>(xb));
  first_[row] = std::min(first_[row], static_cast<std::uint32_t>(first));
  last_[row] = std::max(last_[row], static_cast<std::uint32_t>(last) + 2);
  if (first == last) {
    const auto i = static_cast<std::size_t>(first);
    const double inside = (xa + xb) * 0.5 - first;
    cells[i] += height * (1.0 - inside);
    cells[i + 1] += height * inside;
    return;
  }
  const double per_x = height / (xb - xa);
  double from = xa;
  for (double column = first; column <= last; column += 1.0) {
    const double to = std::min(column + 1.0, xb);
    const double share = (to - from) * per_x;
    const double inside = (from + to) * 0.5 - column;
    const auto i = static_cast<std::size_t>(column);
    cells[i] += share * (1.0 - inside);
    cells[i + 1] += share * inside;
    from = to;
  }
}

void CoverageRaster::quadratic(float x0, float y0, float cx, float cy, float x1, float y1) {
  float px = x0, py = y0;
  flatten_quadratic(x0, y0, cx, cy, x1, y1, [&](float qx, float qy) {
    line(px, py, qx, qy);
    px = qx, py = qy;
  });
}

void CoverageRaster::cubic(float x0, float y0, float c0x, float c0y, float c1x, float c1y, float x1, float y1) {
  float px = x0, py = y0;
  flatten_cubic(x0, y0, c0x, c0y, c1x, c1y, x1, y1, [&](float qx, float qy) {
    line(px, py, qx, qy);
    px = qx, py = qy;
  });
}

std::span<const double> CoverageRaster::accumulate() {
  const std::size_t count = static_cast<std::size_t>(width_) * height_;
  // Only the cells that edges reached: elsewhere the running sum is back to zero (up to rounding
  // noise far below what snapping keeps), and the cells stay zero.
  double sum = 0.0;
  std::size_t next = 0;
  for (std::size_t row = 0; row < height_; ++row) {
    if (first_[row] >= last_[row]) continue;
    const std::size_t start = row * width_;
    const std::size_t to = std::min(count, start + last_[row]);
    for (std::size_t i = std::max(next, start + first_[row]); i < to; ++i) {
      sum += cells_[i];
      cells_[i] = snap(sum);
    }
    next = std::max(next, to);
  }
  return {cells_.data(), count};
}

std::pair<std::uint32_t, std::uint32_t> CoverageRaster::reached(std::uint32_t row) const {
  if (first_[row] >= last_[row]) return {0, 0};
  return {first_[row], std::min(last_[row], width_)};
}

}  // namespace nesk::core
