/*
 * Builds and unites integer rectangles, doing edge arithmetic in 64 bits and clamping widths and
 * heights into 0..UINT32_MAX so no sum or difference wraps.
 */
#include "studio/capture_rects.h"

#include <algorithm>
#include <limits>

namespace nesk::studio::rects {
namespace {

std::uint32_t extent(std::int64_t from, std::int64_t to) {
  // A reversed span is clamped rather than wrapped; e.g. from 10 to 4 gives 0, not a huge width.
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(to - from, 0, std::numeric_limits<std::uint32_t>::max()));
}

bool empty(const core::IntRect& rect) { return rect.width == 0 || rect.height == 0; }

}  // namespace

core::IntRect from_corners(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  return core::IntRect{x0, y0, extent(x0, x1), extent(y0, y1)};
}

core::IntRect union_of(const core::IntRect& a, const core::IntRect& b) {
  if (empty(a)) return b;
  if (empty(b)) return a;
  const std::int32_t x = std::min(a.x, b.x);
  const std::int32_t y = std::min(a.y, b.y);
  const std::int64_t right = std::max(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width);
  const std::int64_t bottom = std::max(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height);
  // The right and bottom edges are compared in 64 bits so that x plus width cannot overflow int32.
  return core::IntRect{x, y, extent(x, right), extent(y, bottom)};
}

}  // namespace nesk::studio::rects
