#include "core/document/blur.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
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

// The average of n = 2r + 1 whole values rounded half away from zero. An odd count never
// ties, and the float product is far closer to the true quotient (sums stay below 2^15) than
// the 1/(2n) that separates it from a rounding boundary, so this equals the exact rounding and
// the compiler can vectorise it.
struct Average {
  explicit Average(int values) : reciprocal(1.0f / static_cast<float>(values)) {}
  std::uint8_t operator()(std::uint32_t sum) const {
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(static_cast<float>(sum) * reciprocal + 0.5f));
  }
  float reciprocal;
};

// Half-open pixel ranges of the picture being blurred.
struct Span {
  int begin = 0, end = 0;
  int size() const { return end - begin; }
};
struct Band {
  Span x, y;
};

// Scratch memory kept per thread so that the editor's tile renders do not touch fresh pages
// on every call; dropped after an unusually large blur.
struct Scratch {
  std::vector<std::uint8_t> front, back;
  std::vector<std::uint16_t> sums;
  void trim() {
    constexpr std::size_t KEEP = std::size_t{16} << 20;
    if (front.capacity() > KEEP) front = {};
    if (back.capacity() > KEEP) back = {};
    if (sums.capacity() * 2 > KEEP) sums = {};
  }
};

thread_local Scratch scratch;

// One buffer holding the band `frame` of the picture; pixels addressed in picture coordinates.
struct Plane {
  std::uint8_t* data;
  Band frame;
  std::size_t stride() const { return static_cast<std::size_t>(frame.x.size()) * 4; }
  std::uint8_t* at(int x, int y) const {
    return data + static_cast<std::size_t>(y - frame.y.begin) * stride() + static_cast<std::size_t>(x - frame.x.begin) * 4;
  }
};

// Four 32-bit lanes of `sum` times the reciprocal, rounded, packed into four bytes.
std::uint32_t average_pixel(__m128i sum, __m128 reciprocal) {
  const __m128 scaled = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(sum), reciprocal), _mm_set1_ps(0.5f));
  const __m128i words = _mm_packs_epi32(_mm_cvttps_epi32(scaled), _mm_setzero_si128());
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

__m128i widen_pixel(const std::uint8_t* pixel) {
  std::int32_t bytes;
  std::memcpy(&bytes, pixel, 4);
  const __m128i zero = _mm_setzero_si128();
  return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
}

// Averages along rows: outputs `out`, reading up to r pixels either side, clamped to [0, width).
// The four channels of a pixel slide together in one register.
void pass_rows(const Plane& from, const Plane& to, Band out, int r, int width) {
  const __m128 reciprocal = _mm_set1_ps(Average(2 * r + 1).reciprocal);
  for (int y = out.y.begin; y < out.y.end; ++y) {
    const auto pixel = [&](int x) { return from.at(std::clamp(x, 0, width - 1), y); };
    __m128i sum = _mm_setzero_si128();
    for (int k = -r; k <= r; ++k) sum = _mm_add_epi32(sum, widen_pixel(pixel(out.x.begin + k)));
    std::uint8_t* target = to.at(out.x.begin, y);
    // The window slides after every output but the last, whose next pixel lies past the band.
    for (int x = out.x.begin;; ++x, target += 4) {
      const std::uint32_t averaged = average_pixel(sum, reciprocal);
      std::memcpy(target, &averaged, 4);
      if (x + 1 == out.x.end) break;
      sum = _mm_add_epi32(sum, _mm_sub_epi32(widen_pixel(pixel(x + r + 1)), widen_pixel(pixel(x - r))));
    }
  }
}

// Sixteen averaged bytes from two registers of eight 16-bit sums.
__m128i average_bytes(__m128i low_sums, __m128i high_sums, __m128 reciprocal) {
  const __m128i zero = _mm_setzero_si128();
  const __m128 half = _mm_set1_ps(0.5f);
  const auto quarter = [&](__m128i words) {
    return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(words), reciprocal), half));
  };
  const __m128i low = _mm_packs_epi32(quarter(_mm_unpacklo_epi16(low_sums, zero)), quarter(_mm_unpackhi_epi16(low_sums, zero)));
  const __m128i high = _mm_packs_epi32(quarter(_mm_unpacklo_epi16(high_sums, zero)), quarter(_mm_unpackhi_epi16(high_sums, zero)));
  return _mm_packus_epi16(low, high);
}

// Averages down columns, a whole row at a time so memory is read in order: one 16-bit running
// sum per channel of every column (at most 83 values of 255 each), sixteen channels at once.
void pass_columns(const Plane& from, const Plane& to, Band out, int r, int height) {
  const Average average(2 * r + 1);
  const __m128 reciprocal = _mm_set1_ps(average.reciprocal);
  const __m128i zero = _mm_setzero_si128();
  const std::size_t bytes = static_cast<std::size_t>(out.x.size()) * 4;
  const std::size_t vector_bytes = bytes & ~std::size_t{15};
  std::vector<std::uint16_t>& sums = scratch.sums;
  sums.assign(bytes, 0);
  std::uint16_t* s = sums.data();
  const auto row = [&](int y) { return from.at(out.x.begin, std::clamp(y, 0, height - 1)); };
  for (int k = -r; k <= r; ++k) {
    const std::uint8_t* p = row(out.y.begin + k);
    for (std::size_t i = 0; i < bytes; ++i) s[i] = static_cast<std::uint16_t>(s[i] + p[i]);
  }
  for (int y = out.y.begin;; ++y) {
    std::uint8_t* target = to.at(out.x.begin, y);
    const bool last = y + 1 == out.y.end;
    // The sums slide after every output row but the last, whose next row lies past the band.
    const std::uint8_t* entering = last ? nullptr : row(y + r + 1);
    const std::uint8_t* leaving = last ? nullptr : row(y - r);
    std::size_t i = 0;
    for (; i < vector_bytes; i += 16) {
      __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 8));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), average_bytes(low, high, reciprocal));
      if (last) continue;
      const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entering + i));
      const __m128i out_bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(leaving + i));
      low = _mm_sub_epi16(_mm_add_epi16(low, _mm_unpacklo_epi8(in, zero)), _mm_unpacklo_epi8(out_bytes, zero));
      high = _mm_sub_epi16(_mm_add_epi16(high, _mm_unpackhi_epi8(in, zero)), _mm_unpackhi_epi8(out_bytes, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(s + i), low);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(s + i + 8), high);
    }
    for (; i < bytes; ++i) {
      target[i] = average(s[i]);
      if (!last) s[i] = static_cast<std::uint16_t>(s[i] + entering[i] - leaving[i]);
    }
    if (last) break;
  }
}

}  // namespace

float blur_sigma(float size) { return max_ignoring_nan(1.0f, min_ignoring_nan(size, 40.0f)); }

std::int32_t blur_margin(float size) {
  return to_i32_saturating(std::ceil(blur_sigma(size) * 4.0f)) + 2;
}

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
  const IntRect all{0, 0, image.width, image.height};
  gaussian_blur_area(image, all, all, sigma);
}

void gaussian_blur_area(Bitmap& image, IntRect area, IntRect needed, float sigma) {
  const IntRect wanted = intersect_rect(needed, area);
  if (rect_is_empty(wanted)) return;
  const int width = static_cast<int>(area.width), height = static_cast<int>(area.height);

  // Passes in order: rows, columns, rows, columns, rows, columns. Going backwards from the
  // wanted pixels, each pass's input band is its output band widened by its radius along its
  // axis, within the area.
  std::array<int, 6> radius{};
  const std::array<int, 3> widths = box_blur_widths(std::clamp(sigma, 1.0f, 40.0f));
  for (int p = 0; p < 6; ++p) radius[p] = box_radius(widths[p / 2]);
  std::array<Band, 7> band;
  band[6] = Band{{wanted.x - area.x, wanted.x - area.x + static_cast<int>(wanted.width)},
                 {wanted.y - area.y, wanted.y - area.y + static_cast<int>(wanted.height)}};
  for (int p = 5; p >= 0; --p) {
    band[p] = band[p + 1];
    Span& span = p % 2 == 0 ? band[p].x : band[p].y;
    const int limit = p % 2 == 0 ? width : height;
    span = {std::max(0, span.begin - radius[p]), std::min(limit, span.end + radius[p])};
  }

  const Band frame = band[0];
  const std::size_t bytes = static_cast<std::size_t>(frame.x.size()) * frame.y.size() * 4;
  if (scratch.front.size() < bytes) scratch.front.resize(bytes);
  if (scratch.back.size() < bytes) scratch.back.resize(bytes);
  Plane current{scratch.front.data(), frame}, other{scratch.back.data(), frame};

  const auto image_at = [&](int x, int y) {
    return image.pixels.data() +
           (static_cast<std::size_t>(area.y + y) * image.width + static_cast<std::size_t>(area.x + x)) * 4;
  };
  for (int y = frame.y.begin; y < frame.y.end; ++y) {
    std::copy_n(image_at(frame.x.begin, y), current.stride(), current.at(frame.x.begin, y));
  }
  for (int p = 0; p < 6; ++p) {
    if (p % 2 == 0) {
      pass_rows(current, other, band[p + 1], radius[p], width);
    } else {
      pass_columns(current, other, band[p + 1], radius[p], height);
    }
    std::swap(current, other);
  }
  const Band& out = band[6];
  for (int y = out.y.begin; y < out.y.end; ++y) {
    std::copy_n(current.at(out.x.begin, y), static_cast<std::size_t>(out.x.size()) * 4, image_at(out.x.begin, y));
  }
  scratch.trim();
}

}  // namespace nesk::core
