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

// The average of 2r + 1 whole values, rounded half away from zero, equals the float average
// rounded (an odd count never ties): (2 sum + n) / 2n. The division is a multiplication by a
// rounded-up reciprocal, exact for every numerator a pass can produce (below 2^20).
struct Average {
  explicit Average(std::uint32_t values)
      : count(values), reciprocal(((std::uint64_t{1} << 40) + 2 * values - 1) / (2 * values)) {}
  std::uint8_t operator()(std::uint32_t sum) const {
    return static_cast<std::uint8_t>(((2 * std::uint64_t{sum} + count) * reciprocal) >> 40);
  }
  std::uint32_t count;
  std::uint64_t reciprocal;
};

// Along each row: the row is copied into a buffer padded with its edge pixels, so the sliding
// sum needs no bounds checks.
void box_pass_rows(Bitmap& image, std::size_t radius, std::vector<std::uint8_t>& line) {
  const std::size_t width = image.width;
  const std::size_t window = 2 * radius + 1;
  const Average average(static_cast<std::uint32_t>(window));
  line.resize((width + 2 * radius) * 4);
  for (std::size_t y = 0; y < image.height; ++y) {
    std::uint8_t* row = image.pixels.data() + y * width * 4;
    std::uint8_t* padded = line.data();
    for (std::size_t i = 0; i < radius; ++i) std::copy_n(row, 4, padded + i * 4);
    std::copy_n(row, width * 4, padded + radius * 4);
    for (std::size_t i = 0; i < radius; ++i) std::copy_n(row + (width - 1) * 4, 4, padded + (radius + width + i) * 4);

    std::uint32_t sum[4] = {};
    for (std::size_t k = 0; k < window; ++k) {
      for (int c = 0; c < 4; ++c) sum[c] += padded[k * 4 + c];
    }
    // Output i averages padded[i .. i + 2r]; then the window slides one pixel.
    for (std::size_t i = 0; i < width; ++i) {
      const std::uint8_t* leaving = padded + i * 4;
      const std::uint8_t* entering = padded + (i + window) * 4;
      for (int c = 0; c < 4; ++c) {
        row[i * 4 + c] = average(sum[c]);
        if (i + 1 < width) sum[c] += entering[c] - leaving[c];
      }
    }
  }
}

// Down each column, a whole row at a time so memory is read in order: one running sum per
// channel of every column, fed from a copy of the pass's input.
void box_pass_columns(Bitmap& image, std::size_t radius, std::vector<std::uint8_t>& input,
                      std::vector<std::uint32_t>& sums) {
  const std::size_t stride = std::size_t{image.width} * 4;
  const auto last_row = static_cast<std::ptrdiff_t>(image.height) - 1;
  const auto r = static_cast<std::ptrdiff_t>(radius);
  const Average average(static_cast<std::uint32_t>(2 * radius + 1));
  input.assign(image.pixels.begin(), image.pixels.end());
  auto row = [&](std::ptrdiff_t y) { return input.data() + static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(y, 0, last_row)) * stride; };

  sums.assign(stride, 0);
  for (std::ptrdiff_t k = -r; k <= r; ++k) {
    const std::uint8_t* from = row(k);
    for (std::size_t i = 0; i < stride; ++i) sums[i] += from[i];
  }
  for (std::ptrdiff_t y = 0; y <= last_row; ++y) {
    std::uint8_t* out = image.pixels.data() + static_cast<std::size_t>(y) * stride;
    const std::uint8_t* entering = row(y + r + 1);
    const std::uint8_t* leaving = row(y - r);
    for (std::size_t i = 0; i < stride; ++i) {
      out[i] = average(sums[i]);
      sums[i] += entering[i] - leaving[i];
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
  std::vector<std::uint8_t> buffer;
  std::vector<std::uint32_t> sums;
  for (int box : box_blur_widths(sigma)) {
    const auto radius = static_cast<std::size_t>(box_radius(box));
    box_pass_rows(image, radius, buffer);
    box_pass_columns(image, radius, buffer, sums);
  }
}

}  // namespace nesk::core
