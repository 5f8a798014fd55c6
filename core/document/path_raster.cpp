#include "core/document/path_raster.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/document/nonzero_coverage.h"

namespace nesk::core {
namespace {

// Coverage is gathered in bands of whole rows so that a large target needs no grid of its full
// size; a band is just another whole-pixel move of the grid, which changes no pixel.
constexpr std::size_t kBandCells = std::size_t{1} << 16;

std::uint8_t divide_255(std::uint32_t value) { return static_cast<std::uint8_t>((value + 127) / 255); }

// Straight colour of each premultiplied channel value c at each alpha a, as
// floor(min(255, max(0, c / (a / 255) + 0.5))) in double precision: looked up rather than divided
// three times for every edge pixel.
using UnpremultiplyTable = std::array<std::array<std::uint8_t, 256>, 256>;

const UnpremultiplyTable& unpremultiply_table() {
  static const UnpremultiplyTable table = [] {
    UnpremultiplyTable t{};
    for (int a = 1; a < 256; ++a) {
      for (int c = 0; c < 256; ++c) {
        t[a][c] = static_cast<std::uint8_t>(std::floor(std::min(255.0, std::max(0.0, c / (a / 255.0) + 0.5))));
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

void fill_path(const Path& outline, const IntRect& target, Paint paint, std::vector<std::uint8_t>& premultiplied) {
  const std::size_t width = target.width, height = target.height;
  if (premultiplied.size() != width * height * 4) premultiplied.assign(width * height * 4, 0);
  if (width == 0 || height == 0 || outline.empty() || paint.a == 0) return;

  // The bytes a coverage step gives: alpha and the premultiplied colour at that alpha.
  std::uint8_t alpha_of[256];
  std::uint8_t colour_at[256][3];
  for (std::uint32_t m = 0; m < 256; ++m) {
    alpha_of[m] = divide_255(paint.a * m);
    colour_at[m][0] = divide_255(paint.r * m);
    colour_at[m][1] = divide_255(paint.g * m);
    colour_at[m][2] = divide_255(paint.b * m);
  }

  const std::size_t band_rows = std::max<std::size_t>(1, kBandCells / width);
  // Its memory is reused per thread rather than allocated fresh for every fill.
  thread_local NonZeroCoverage coverage_rows;
  coverage_rows.start(outline, target.y, target.height);
  for (std::size_t band_top = 0; band_top < height; band_top += band_rows) {
    const std::size_t rows = std::min(band_rows, height - band_top);
    const std::span<const double> coverage =
        coverage_rows.next_rows(target.x, target.width, static_cast<std::uint32_t>(rows));
    for (std::uint32_t row = 0; row < rows; ++row) {
      const auto [first, end] = coverage_rows.reached(row);
      const double* cells = coverage.data() + std::size_t{row} * width;
      std::uint8_t* pixel = premultiplied.data() + ((band_top + row) * width + first) * 4;
      for (std::size_t i = first; i < end; ++i, pixel += 4) {
        if (cells[i] == 0.0) continue;  // most of a stroke's box: nothing to add
        const double c = std::fabs(cells[i]);
        const std::uint32_t m = c >= 1.0 ? 255 : static_cast<std::uint32_t>(c * 255.0 + 0.5);
        const std::uint32_t a = alpha_of[m];
        if (a == 0) continue;
        const std::uint8_t* source = colour_at[a];
        if (pixel[3] == 0) {
          // Nothing below (premultiplied colour never exceeds its alpha).
          pixel[0] = source[0];
          pixel[1] = source[1];
          pixel[2] = source[2];
          pixel[3] = static_cast<std::uint8_t>(a);
          continue;
        }
        const std::uint32_t keep = 255 - a;
        pixel[0] = static_cast<std::uint8_t>(source[0] + divide_255(pixel[0] * keep));
        pixel[1] = static_cast<std::uint8_t>(source[1] + divide_255(pixel[1] * keep));
        pixel[2] = static_cast<std::uint8_t>(source[2] + divide_255(pixel[2] * keep));
        pixel[3] = static_cast<std::uint8_t>(a + divide_255(pixel[3] * keep));
      }
    }
  }
}

void composite_premultiplied(Bitmap& canvas, const IntRect& canvas_rect, const IntRect& target,
                             std::span<const std::uint8_t> premultiplied) {
  if (premultiplied.size() != std::size_t{target.width} * target.height * 4) return;
  const std::int64_t x_from = std::max<std::int64_t>(target.x, canvas_rect.x);
  const std::int64_t y_from = std::max<std::int64_t>(target.y, canvas_rect.y);
  const std::int64_t x_to =
      std::min<std::int64_t>(std::int64_t{target.x} + target.width, std::int64_t{canvas_rect.x} + canvas.width);
  const std::int64_t y_to =
      std::min<std::int64_t>(std::int64_t{target.y} + target.height, std::int64_t{canvas_rect.y} + canvas.height);
  if (x_from >= x_to || y_from >= y_to) return;
  for (std::int64_t y = y_from; y < y_to; ++y) {
    const std::uint8_t* source = premultiplied.data() + ((y - target.y) * target.width + (x_from - target.x)) * 4;
    std::uint8_t* pixel = canvas.pixels.data() + ((y - canvas_rect.y) * canvas.width + (x_from - canvas_rect.x)) * 4;
    for (std::int64_t x = x_from; x < x_to; ++x, source += 4, pixel += 4) {
      const std::uint8_t a = source[3];
      if (a == 0) continue;
      if (a == 255) {
        // What blend_pixel does with an opaque colour.
        pixel[0] = source[0], pixel[1] = source[1], pixel[2] = source[2], pixel[3] = 255;
        continue;
      }
      const UnpremultiplyTable& table = unpremultiply_table();
      blend_pixel(pixel, table[a][source[0]], table[a][source[1]], table[a][source[2]], a);
    }
  }
}

}  // namespace nesk::core
