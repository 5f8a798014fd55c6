#include "core/document/nonzero_coverage.h"

#include <algorithm>
#include <cmath>

// Written here, like the rest of the rasteriser: no Windows build of a 2D rasteriser comes as a
// Debian package, and the editor's tiles must agree bit for bit with the exported picture, which
// asks for coverage that owes nothing to where a tile begins.

namespace nesk::core {
namespace {

// A cluster is cut into exact slabs while that stays cheap: few pieces, and slabs times pieces
// within what sampling the row would cost. Otherwise it is sampled (see sample_cluster).
constexpr std::size_t kMostExactPieces = 16;
constexpr std::size_t kExactBudget = 1024;
constexpr int kSampleLines = 32;
constexpr int kFewestSampleLines = 4;
// Lines times the height of the edges they meet: the rows of 64 strokes crossing get 32 lines.
constexpr double kSampleBudget = 32.0 * 64.0;

// Insertion sort for runs that are short and mostly in order already; a run that turns out far
// from its order is handed to std::sort.
template <class Iterator, class Less>
void sort_by(Iterator begin, Iterator end, Less less) {
  if (begin == end) return;
  std::ptrdiff_t moves_left = 8 * (end - begin) + 16;
  for (Iterator i = begin + 1; i != end; ++i) {
    if (!less(*i, i[-1])) continue;
    auto moved = std::move(*i);
    Iterator j = i;
    for (; j != begin && less(moved, j[-1]); --j) *j = std::move(j[-1]);
    *j = std::move(moved);
    moves_left -= i - j;
    if (moves_left < 0) {
      std::sort(begin, end, less);
      return;
    }
  }
}

}  // namespace

void NonZeroCoverage::start(const Path& outline, std::int64_t top, std::uint32_t rows) {
  edges_.clear();
  flats_.clear();
  active_.clear();
  next_flat_ = 0;
  first_row_ = top;
  row_ = top;
  const auto first_row = static_cast<double>(top);
  const double past_rows = first_row + rows;
  const std::vector<Point>& points = outline.points();
  for (const Path::Contour& contour : outline.contours()) {
    if (contour.count < 2) continue;
    const Point* p = points.data() + contour.first;
    for (std::size_t i = 0; i < contour.count; ++i) {
      Point a = p[i];
      Point b = p[i + 1 == contour.count ? 0 : i + 1];
      if (a.y > b.y) std::swap(a, b);
      // Not finite, or wholly above or below the rows (a comparison with NaN is false).
      if (!(b.y > first_row && a.y < past_rows) || !std::isfinite(a.x) || !std::isfinite(b.x) ||
          !std::isfinite(b.y - a.y)) {
        continue;
      }
      if (a.y == b.y) {
        flats_.push_back({a.y, std::min(a.x, b.x), std::max(a.x, b.x)});
        continue;
      }
      const double dxdy = (double{b.x} - a.x) / (double{b.y} - a.y);
      edges_.push_back({a.x, a.y, b.x, b.y, dxdy, p[i].y < b.y ? 1 : -1});
    }
  }
  // Without rows every edge lies beside them.
  if (rows == 0) edges_.clear();
  // Edges by the row they start in: a counting sort, as their tops are already whole rows apart.
  starts_.assign(std::size_t{rows} + 1, 0);
  // A top a hair above a whole row may round onto it in the subtraction: one that starts just
  // above the last row's end would then count as the row past the last, so it goes to the last.
  // Anywhere else it only starts a row late, missing a sliver far below what the raster keeps.
  const auto start_row = [&](const Edge& edge) {
    if (edge.y_top <= first_row) return std::size_t{0};
    return std::min(static_cast<std::size_t>(edge.y_top - first_row), std::size_t{rows} - 1);
  };
  for (const Edge& edge : edges_) ++starts_[start_row(edge) + 1];
  for (std::size_t r = 1; r < starts_.size(); ++r) starts_[r] += starts_[r - 1];
  by_start_.resize(edges_.size());
  std::vector<std::uint32_t>& next = order_;
  next.assign(starts_.begin(), starts_.end() - 1);
  for (std::size_t e = 0; e < edges_.size(); ++e) by_start_[next[start_row(edges_[e])]++] = static_cast<std::uint32_t>(e);
  std::sort(flats_.begin(), flats_.end(), [](const Flat& a, const Flat& b) { return a.y < b.y; });
}

std::span<const double> NonZeroCoverage::next_rows(std::int64_t left, std::uint32_t width, std::uint32_t rows) {
  raster_.reset(width, rows);
  const auto x = static_cast<double>(left);
  for (std::uint32_t r = 0; r < rows; ++r) sweep_row(r, x, x + width);
  row_ += rows;
  return raster_.accumulate();
}

void NonZeroCoverage::sweep_row(std::size_t grid_row, double left, double right) {
  const auto top = static_cast<double>(row_ + static_cast<std::int64_t>(grid_row));
  const double bottom = top + 1.0;
  const auto row = static_cast<std::size_t>(row_ - first_row_) + grid_row;
  if (row + 1 < starts_.size()) {
    active_.insert(active_.end(), by_start_.begin() + starts_[row], by_start_.begin() + starts_[row + 1]);
  }
  pieces_.clear();
  by_x_.clear();
  std::size_t kept = 0;
  for (const std::uint32_t index : active_) {
    const Edge& edge = edges_[index];
    if (edge.y_bottom <= top) continue;
    active_[kept++] = index;
    const double row_top = std::max(edge.y_top, top), row_bottom = std::min(edge.y_bottom, bottom);
    const double xa = edge.x_at(row_top), xb = edge.x_at(row_bottom);
    Piece& piece = pieces_.emplace_back();
    piece.edge = &edge;
    piece.winding = edge.winding;
    piece.top = row_top;
    piece.bottom = row_bottom;
    piece.x_min = std::min(xa, xb);
    piece.x_max = std::max(xa, xb);
    by_x_.push_back({piece.x_min, static_cast<std::uint32_t>(pieces_.size() - 1)});
  }
  active_.resize(kept);
  // Flat edges on the row's borders join nothing inside it.
  while (next_flat_ < flats_.size() && flats_[next_flat_].y <= top) ++next_flat_;
  for (std::size_t f = next_flat_; f < flats_.size() && flats_[f].y < bottom; ++f) {
    Piece& piece = pieces_.emplace_back();
    piece.top = piece.bottom = flats_[f].y;
    piece.x_min = flats_[f].x_min;
    piece.x_max = flats_[f].x_max;
    by_x_.push_back({piece.x_min, static_cast<std::uint32_t>(pieces_.size() - 1)});
  }
  // The active edges are kept in the order of the row above, which a row's own rarely leaves.
  sort_by(by_x_.begin(), by_x_.end(), [](const ByX& a, const ByX& b) { return a.x < b.x; });
  kept = 0;
  for (const ByX& entry : by_x_) {
    const Piece& piece = pieces_[entry.piece];
    if (piece.edge != nullptr) active_[kept++] = static_cast<std::uint32_t>(piece.edge - edges_.data());
  }

  // Pieces whose spans of x overlap, directly or through others, form a cluster. A vertical line
  // between two clusters crosses no edge within the row, so the winding there is the same over the
  // whole height of the row: each cluster starts from the winding left of it.
  int winding = 0;
  for (std::size_t first = 0; first < by_x_.size();) {
    const Piece& lead = pieces_[by_x_[first].piece];
    std::size_t end = first + 1;
    double reach = lead.x_max;
    double turns = lead.winding * (lead.bottom - lead.top);
    for (; end < by_x_.size() && by_x_[end].x <= reach; ++end) {
      const Piece& piece = pieces_[by_x_[end].piece];
      reach = std::max(reach, piece.x_max);
      turns += piece.winding * (piece.bottom - piece.top);
    }
    // Every chain of edges crosses the row or returns to the side it came from: whole turns.
    const int winding_after = winding + static_cast<int>(turns + (turns < 0 ? -0.5 : 0.5));
    if (reach <= left || lead.x_min >= right) {
      // Beside the grid only the change of the filled state across the cluster matters. Every
      // cluster is still taken whole: which way it is filled must not depend on the grid.
      const int change = (winding_after != 0 ? 1 : 0) - (winding != 0 ? 1 : 0);
      const double x = reach <= left ? 0.0 : right - left;
      if (change != 0) raster_.row_piece(grid_row, x, x, change);
    } else if (end - first == 1) {
      // A lone edge: the most common cluster by far.
      fill_beside(grid_row, left, lead, winding);
    } else if (const Piece& other = pieces_[by_x_[first + 1].piece];
               end - first == 2 && std::max(lead.top, other.top) >= std::min(lead.bottom, other.bottom)) {
      // Two edges one above the other, as where a chain of them bends within the row.
      fill_beside(grid_row, left, lead, winding);
      fill_beside(grid_row, left, other, winding);
    } else {
      cluster_.clear();
      for (std::size_t i = first; i < end; ++i) cluster_.push_back(pieces_[by_x_[i].piece]);
      fill_cluster(grid_row, left, winding);
    }
    winding = winding_after;
    first = end;
  }
}

void NonZeroCoverage::fill_cluster(std::size_t grid_row, double left, int winding_left) {
  // By their tops, for the test below and for the sweeps down the row.
  sort_by(cluster_.begin(), cluster_.end(), [](const Piece& a, const Piece& b) { return a.top < b.top; });
  bool stacked = false;
  for (std::size_t i = 1; i < cluster_.size() && !stacked; ++i) stacked = cluster_[i].top < cluster_[i - 1].bottom;
  if (!stacked) {
    // No two pieces share a height (a single edge, or a chain running down or up the row): each
    // has the cluster's left winding beside it.
    for (const Piece& piece : cluster_) fill_beside(grid_row, left, piece, winding_left);
    return;
  }
  if (cluster_.size() > kMostExactPieces) {
    sample_cluster(grid_row, left, winding_left);
    return;
  }

  cuts_.clear();
  for (Piece& piece : cluster_) {
    piece.run_sign = 0;
    if (piece.winding == 0) continue;
    cuts_.push_back(piece.top);
    cuts_.push_back(piece.bottom);
  }
  add_crossings();
  std::sort(cuts_.begin(), cuts_.end());
  cuts_.erase(std::unique(cuts_.begin(), cuts_.end()), cuts_.end());
  if (cuts_.size() * cluster_.size() > kExactBudget) {
    sample_cluster(grid_row, left, winding_left);
    return;
  }

  keys_.resize(cluster_.size());
  order_.clear();
  std::size_t next = 0;
  for (std::size_t c = 0; c + 1 < cuts_.size(); ++c) {
    const double from = cuts_[c], to = cuts_[c + 1];
    const double middle = (from + to) * 0.5;
    for (; next < cluster_.size() && cluster_[next].top <= from; ++next) {
      if (cluster_[next].winding != 0) order_.push_back(static_cast<std::uint32_t>(next));
    }
    std::erase_if(order_, [&](std::uint32_t i) { return cluster_[i].bottom <= from; });
    for (const std::uint32_t i : order_) keys_[i] = cluster_[i].edge->x_at(middle);
    sort_by(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) { return keys_[a] < keys_[b]; });
    int winding = winding_left;
    for (const std::uint32_t i : order_) {
      Piece& piece = cluster_[i];
      const int before = winding;
      winding += piece.winding;
      const int sign = before == 0 ? 1 : (winding == 0 ? -1 : 0);
      if (sign != piece.run_sign) {
        close_run(grid_row, left, piece, from);
        piece.run_sign = sign;
        piece.run_top = from;
      }
    }
  }
  for (Piece& piece : cluster_) close_run(grid_row, left, piece, piece.bottom);
}

// Exact area costs a slab per crossing, each as wide as the cluster: for a scribble whose strokes
// cross each other many times in a row, the row is sampled instead on lines across it, each
// covered exactly along x. A sampled edge is off by at most half a line's height where it runs
// along the row: 1/64 of a pixel (4 steps of alpha) on 32 lines. Rows crossed by hundreds of
// strokes at once get fewer lines, so that their cost stays near that of the strokes' edges.
void NonZeroCoverage::sample_cluster(std::size_t grid_row, double left, int winding_left) {
  // By their tops already.
  double height = 0;
  for (const Piece& piece : cluster_) height += piece.bottom - piece.top;
  int lines = kSampleLines;
  while (lines > kFewestSampleLines && height * lines > kSampleBudget) lines /= 2;

  const double top = std::floor(cluster_.front().top);
  const double share = 1.0 / lines;
  keys_.resize(cluster_.size());
  order_.clear();
  std::size_t next = 0;
  for (int line = 0; line < lines; ++line) {
    const double y = top + (line + 0.5) * share;
    for (; next < cluster_.size() && cluster_[next].top <= y; ++next) {
      if (cluster_[next].winding != 0) order_.push_back(static_cast<std::uint32_t>(next));
    }
    // Half-open, so that of two pieces meeting at a point only one counts there.
    std::erase_if(order_, [&](std::uint32_t i) { return cluster_[i].bottom <= y; });
    for (const std::uint32_t i : order_) keys_[i] = cluster_[i].edge->x_at(y);
    sort_by(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) { return keys_[a] < keys_[b]; });
    int winding = winding_left;
    for (const std::uint32_t i : order_) {
      const int before = winding;
      winding += cluster_[i].winding;
      if ((before == 0) == (winding == 0)) continue;
      const double x = keys_[i] - left;
      raster_.row_piece(grid_row, x, x, before == 0 ? share : -share);
    }
  }
}

// Cuts the row where two pieces of a cluster cross; only pieces whose spans of x overlap can.
void NonZeroCoverage::add_crossings() {
  for (std::size_t a = 0; a < cluster_.size(); ++a) {
    const Piece& p = cluster_[a];
    if (p.winding == 0) continue;
    for (std::size_t b = a + 1; b < cluster_.size(); ++b) {
      const Piece& q = cluster_[b];
      if (q.winding == 0 || q.x_min > p.x_max || q.x_max < p.x_min) continue;
      const double low = std::max(p.top, q.top), high = std::min(p.bottom, q.bottom);
      if (high <= low) continue;
      const double d_low = p.edge->x_at(low) - q.edge->x_at(low);
      const double d_high = p.edge->x_at(high) - q.edge->x_at(high);
      if ((d_low < 0 && d_high > 0) || (d_low > 0 && d_high < 0)) {
        const double at = low + (high - low) * (d_low / (d_low - d_high));
        if (at > low && at < high) cuts_.push_back(at);
      }
    }
  }
}

void NonZeroCoverage::fill_beside(std::size_t grid_row, double left, const Piece& piece, int winding_left) {
  if (piece.winding == 0 || (winding_left != 0 && winding_left + piece.winding != 0)) return;
  const Edge& edge = *piece.edge;
  raster_.row_piece(grid_row, edge.x_at(piece.top) - left, edge.x_at(piece.bottom) - left,
                    (winding_left == 0 ? 1 : -1) * (piece.bottom - piece.top));
}

void NonZeroCoverage::close_run(std::size_t grid_row, double left, Piece& piece, double until) {
  if (piece.run_sign == 0 || until <= piece.run_top) return;
  const Edge& edge = *piece.edge;
  raster_.row_piece(grid_row, edge.x_at(piece.run_top) - left, edge.x_at(until) - left,
                    piece.run_sign * (until - piece.run_top));
  piece.run_top = until;
}

}  // namespace nesk::core
