/*
 * Averages the canvas pixels over a grid of square blocks and writes each block's average back
 * into every pixel of that block, touching only pixels inside `target`. block_start finds the
 * first block row and column that reach the target's top-left corner. From there the loops walk
 * whole blocks, clip each one to the target, sum its four channels, and store the truncated mean.
 */
#include "core/document/pixelate.h"

#include <algorithm>

namespace nesk::core {
namespace {

// The start of the grid block holding coordinate v: anchor + k * block with k rounded down.
std::int64_t block_start(std::int64_t v, std::int64_t anchor, std::int64_t block) {
  // Worked example: v 3, anchor 10, block 4 gives (3 - 10) % 4 = -3, raised to 1, so the start is
  // 2, and the grid runs …, 2, 6, 10.
  std::int64_t offset = (v - anchor) % block;
  if (offset < 0) offset += block;
  return v - offset;
}

}  // namespace

void pixelate(Bitmap& canvas, const IntRect& canvas_rect, const IntRect& target, std::int32_t anchor_x,
              std::int32_t anchor_y, std::int32_t block) {
  if (target.width == 0 || target.height == 0 || block <= 0) return;
  const std::int64_t left = target.x, top = target.y;
  const std::int64_t right = left + target.width, bottom = top + target.height;
  const size_t stride = size_t{canvas.width} * 4;
  // The first block starts at or before `top` and ends after it, so each clipped block keeps at
  // least one row; the same holds for columns.
  for (std::int64_t by = block_start(top, anchor_y, block); by < bottom; by += block) {
    const std::int64_t y0 = std::max(by, top), y1 = std::min(by + block, bottom);
    for (std::int64_t bx = block_start(left, anchor_x, block); bx < right; bx += block) {
      const std::int64_t x0 = std::max(bx, left), x1 = std::min(bx + block, right);
      std::uint32_t sums[4] = {};
      for (std::int64_t y = y0; y < y1; ++y) {
        const std::uint8_t* row = canvas.pixels.data() + static_cast<size_t>(y - canvas_rect.y) * stride;
        for (std::int64_t x = x0; x < x1; ++x) {
          const std::uint8_t* p = row + static_cast<size_t>(x - canvas_rect.x) * 4;
          for (int c = 0; c < 4; ++c) sums[c] += p[c];
        }
      }
      const auto count = static_cast<std::uint32_t>((x1 - x0) * (y1 - y0));
      std::uint8_t average[4];
      // Integer division rounds down. Because every channel, alpha included, is averaged on its
      // own, colour is averaged without weighting by alpha.
      for (int c = 0; c < 4; ++c) average[c] = static_cast<std::uint8_t>(sums[c] / count);
      for (std::int64_t y = y0; y < y1; ++y) {
        std::uint8_t* row = canvas.pixels.data() + static_cast<size_t>(y - canvas_rect.y) * stride;
        for (std::int64_t x = x0; x < x1; ++x) std::copy_n(average, 4, row + static_cast<size_t>(x - canvas_rect.x) * 4);
      }
    }
  }
}

}  // namespace nesk::core
