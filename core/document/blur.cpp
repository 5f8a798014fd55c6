#include "core/document/blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/document/numeric.h"

namespace nesk::core {
namespace {

// The box radius for a pass width; always odd, a rule the rendered pixels depend on.
int box_radius(int width) {
  int radius = (width - 1) / 2;
  if (radius % 2 == 0) ++radius;
  return radius;
}

// One box pass along lines of `length` pixels: `count` lines, `step` bytes between neighbours
// and `line_step` bytes between lines. Each line is first copied into a buffer padded with its
// edge pixels, so the sliding sum needs no bounds checks. The average of 2r + 1 whole values,
// rounded half away from zero, equals the float average rounded: an odd count never ties.
void box_pass(std::uint8_t* pixels, size_t length, size_t count, size_t step, size_t line_step, int radius,
              std::vector<std::uint8_t>& line) {
  const size_t r = static_cast<size_t>(radius);
  const std::uint32_t window = 2 * static_cast<std::uint32_t>(radius) + 1;
  line.resize((length + 2 * r) * 4);
  for (size_t l = 0; l < count; ++l) {
    std::uint8_t* start = pixels + l * line_step;
    std::uint8_t* padded = line.data();
    for (size_t i = 0; i < r; ++i) std::copy_n(start, 4, padded + i * 4);
    for (size_t i = 0; i < length; ++i) std::copy_n(start + i * step, 4, padded + (r + i) * 4);
    const std::uint8_t* last = start + (length - 1) * step;
    for (size_t i = 0; i < r; ++i) std::copy_n(last, 4, padded + (r + length + i) * 4);

    std::uint32_t sum[4] = {};
    for (size_t k = 0; k < window; ++k) {
      for (int c = 0; c < 4; ++c) sum[c] += padded[k * 4 + c];
    }
    // Output i averages padded[i .. i + 2r]; then the window slides one pixel.
    for (size_t i = 0; i < length; ++i) {
      std::uint8_t* out = start + i * step;
      const std::uint8_t* leaving = padded + i * 4;
      const std::uint8_t* entering = padded + (i + window) * 4;
      for (int c = 0; c < 4; ++c) {
        out[c] = static_cast<std::uint8_t>((2 * sum[c] + window) / (2 * window));
        if (i + 1 < length) sum[c] += entering[c] - leaving[c];
      }
    }
  }
}

}  // namespace

std::array<int, 3> box_blur_widths(float sigma) {
  constexpr int n = 3;
  const float ideal = std::sqrt(12.0f * sigma * sigma / n + 1.0f);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  const float m_ideal = n * (lower + 3) / 4.0f - 3.0f * sigma * sigma / (lower + 1);
  const int m = static_cast<int>(round_half_away(m_ideal));
  std::array<int, 3> widths{};
  for (int i = 0; i < n; ++i) widths[i] = i < m ? lower : lower + 2;
  return widths;
}

void gaussian_blur(Bitmap& image, float sigma) {
  if (image.width == 0 || image.height == 0) return;
  const size_t width = image.width, height = image.height;
  std::vector<std::uint8_t> line;
  for (int box : box_blur_widths(sigma)) {
    const int radius = box_radius(box);
    box_pass(image.pixels.data(), width, height, 4, width * 4, radius, line);   // rows
    box_pass(image.pixels.data(), height, width, width * 4, 4, radius, line);   // columns
  }
}

}  // namespace nesk::core
