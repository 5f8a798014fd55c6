/*
 * Chooses and applies PNG row filters for 4-byte pixels, with a byte-at-a-time reference path and
 * an SSE2 path meant to give identical bytes. Both paths score a row by summing each filter's
 * output magnitudes, pick_filter takes the smallest, and the row is filtered again with the winner
 * behind a leading type byte. The SSE2 loops walk 16 bytes at a time, carrying the previous block
 * of the row and of the row above so that left and upper-left neighbours come from registers, then
 * hand any leftover bytes to the scalar filtered_byte. A null above pointer stands for a row of
 * zeros throughout.
 */
#include "core/export/png_filters.h"

#include <emmintrin.h>

#include <cstdlib>
#include <vector>

namespace nesk::core::png {
namespace {

constexpr std::size_t bpp = kBytesPerPixel;

// Picks whichever of left, above or upper-left lies closest to p = a + b - c, preferring a, then
// b, on ties; a=10, b=20, c=15 gives p=15 and distances 5, 5, 0, so c.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Types outside 1..4 predict zero, so the byte passes through as for None.
int predict(int type, int a, int b, int c) {
  switch (type) {
    case 1: return a;
    case 2: return b;
    case 3: return (a + b) / 2;
    case 4: return paeth(a, b, c);
    default: return 0;
  }
}

// The filtered byte at i, computed one byte at a time; the fast code uses it for a row's tail.
std::uint8_t filtered_byte(int type, const std::uint8_t* row, const std::uint8_t* above, std::size_t i) {
  // The first pixel's left neighbours and every byte of a first row read as zero.
  const int a = i >= bpp ? row[i - bpp] : 0;
  const int b = above ? above[i] : 0;
  const int c = above && i >= bpp ? above[i - bpp] : 0;
  return static_cast<std::uint8_t>(row[i] - predict(type, a, b, c));
}

// Reads the byte as signed and returns its absolute value: 200 is -56, giving 56, and 128 gives
// 128.
unsigned magnitude(std::uint8_t value) { return value < 128 ? value : 256u - value; }

// SSE2 building blocks. The previous pixel comes from shifting the current 16 bytes by one pixel
// and taking the last pixel of the previous 16, so the first pixel needs no branch.

__m128i load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Byte i takes current[i - 4] for i >= 4 and previous[12 + i] below that; in the first block
// previous is zero, so the first pixel's left neighbours are zero.
__m128i shift_in_pixel(__m128i current, __m128i previous) {
  return _mm_or_si128(_mm_slli_si128(current, bpp), _mm_srli_si128(previous, 16 - bpp));
}

// (a + b) / 2 rounded down: pavgb rounds up, so take back the odd bit.
__m128i average(__m128i a, __m128i b) {
  // For a=3, b=4 pavgb gives 4 and the odd bit is 1, leaving 3, the same as (3 + 4) / 2.
  const __m128i odd = _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1));
  return _mm_sub_epi8(_mm_avg_epu8(a, b), odd);
}

__m128i select(__m128i mask, __m128i if_set, __m128i if_clear) {
  return _mm_or_si128(_mm_and_si128(mask, if_set), _mm_andnot_si128(mask, if_clear));
}

__m128i abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

// Paeth on eight 16-bit lanes, where a + b - 2c cannot overflow.
__m128i paeth16(__m128i a, __m128i b, __m128i c) {
  // These are |p - a|, |p - b| and |p - c| with p expanded; a + b - 2c stays within -510..510, so
  // 16-bit lanes hold every value.
  const __m128i pa = abs16(_mm_sub_epi16(b, c));
  const __m128i pb = abs16(_mm_sub_epi16(a, c));
  const __m128i pc = abs16(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
  // Strict greater-than tests keep a on a tie with b or c, and b on a tie with c, the same order
  // as the scalar paeth.
  const __m128i not_a = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
  const __m128i b_or_c = select(_mm_cmpgt_epi16(pb, pc), c, b);
  return select(not_a, b_or_c, a);
}

__m128i paeth(__m128i a, __m128i b, __m128i c) {
  const __m128i zero = _mm_setzero_si128();
  // Bytes are widened with zeros into two sets of eight lanes; the results are 0..255, so packus
  // narrows them without clamping.
  const __m128i low = paeth16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero));
  const __m128i high = paeth16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero));
  return _mm_packus_epi16(low, high);
}

template <int kType>
__m128i filter16(__m128i x, __m128i a, __m128i b, __m128i c) {
  if constexpr (kType == 0) {
    return x;
  } else if constexpr (kType == 1) {
    return _mm_sub_epi8(x, a);
  } else if constexpr (kType == 2) {
    return _mm_sub_epi8(x, b);
  } else if constexpr (kType == 3) {
    return _mm_sub_epi8(x, average(a, b));
  } else {
    return _mm_sub_epi8(x, paeth(a, b, c));
  }
}

// |signed byte| summed into two 64-bit lanes; min(v, -v) as unsigned is that magnitude.
__m128i add_magnitudes(__m128i sum, __m128i v) {
  const __m128i zero = _mm_setzero_si128();
  // psadbw against zero adds each group of eight magnitudes into its own 64-bit half.
  const __m128i magnitudes = _mm_min_epu8(v, _mm_sub_epi8(zero, v));
  return _mm_add_epi64(sum, _mm_sad_epu8(magnitudes, zero));
}

std::uint64_t total(__m128i sum) {
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(sum)) +
         static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sum, sum)));
}

template <int kType, bool kAbove>
void filter_sse2(const std::uint8_t* row, const std::uint8_t* above, std::size_t length, std::uint8_t* out) {
  __m128i previous_x = _mm_setzero_si128(), previous_b = _mm_setzero_si128();
  std::size_t i = 0;
  // Only whole 16-byte blocks run here; for a 40-byte row this covers bytes 0..31 and the scalar
  // tail does 32..39, reading neighbours straight from row and above.
  for (; i + 16 <= length; i += 16) {
    const __m128i x = load(row + i);
    const __m128i b = kAbove ? load(above + i) : _mm_setzero_si128();
    const __m128i a = shift_in_pixel(x, previous_x);
    const __m128i c = shift_in_pixel(b, previous_b);
    previous_x = x;
    previous_b = b;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), filter16<kType>(x, a, b, c));
  }
  for (; i < length; ++i) out[i] = filtered_byte(kType, row, above, i);
}

template <bool kAbove>
FilterSums sums_sse2(const std::uint8_t* row, const std::uint8_t* above, std::size_t length) {
  // All five candidates come from the same x, a, b, c in one pass; only their magnitudes are kept.
  __m128i sums[kFilterTypes] = {};
  __m128i previous_x = _mm_setzero_si128(), previous_b = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 16 <= length; i += 16) {
    const __m128i x = load(row + i);
    const __m128i b = kAbove ? load(above + i) : _mm_setzero_si128();
    const __m128i a = shift_in_pixel(x, previous_x);
    const __m128i c = shift_in_pixel(b, previous_b);
    previous_x = x;
    previous_b = b;
    sums[0] = add_magnitudes(sums[0], filter16<0>(x, a, b, c));
    sums[1] = add_magnitudes(sums[1], filter16<1>(x, a, b, c));
    sums[2] = add_magnitudes(sums[2], filter16<2>(x, a, b, c));
    sums[3] = add_magnitudes(sums[3], filter16<3>(x, a, b, c));
    sums[4] = add_magnitudes(sums[4], filter16<4>(x, a, b, c));
  }
  FilterSums result;
  for (int type = 0; type < kFilterTypes; ++type) result[type] = total(sums[type]);
  for (; i < length; ++i) {
    for (int type = 0; type < kFilterTypes; ++type) result[type] += magnitude(filtered_byte(type, row, above, i));
  }
  return result;
}

template <bool kAbove>
void filter_fast_with(int type, const std::uint8_t* row, const std::uint8_t* above, std::size_t length,
                      std::uint8_t* out) {
  switch (type) {
    case 0: return filter_sse2<0, kAbove>(row, above, length, out);
    case 1: return filter_sse2<1, kAbove>(row, above, length, out);
    case 2: return filter_sse2<2, kAbove>(row, above, length, out);
    case 3: return filter_sse2<3, kAbove>(row, above, length, out);
    default: return filter_sse2<4, kAbove>(row, above, length, out);
  }
}

}  // namespace

std::uint64_t filter_plain(int type, const std::uint8_t* row, const std::uint8_t* above, std::size_t length,
                           std::uint8_t* out) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < length; ++i) {
    out[i] = filtered_byte(type, row, above, i);
    sum += magnitude(out[i]);
  }
  return sum;
}

void filter_fast(int type, const std::uint8_t* row, const std::uint8_t* above, std::size_t length,
                 std::uint8_t* out) {
  // Branching on above once picks a template instance whose loop never tests for null.
  if (above) {
    filter_fast_with<true>(type, row, above, length, out);
  } else {
    filter_fast_with<false>(type, row, above, length, out);
  }
}

FilterSums filter_sums_plain(const std::uint8_t* row, const std::uint8_t* above, std::size_t length) {
  std::vector<std::uint8_t> scratch(length);
  FilterSums sums;
  for (int type = 0; type < kFilterTypes; ++type) sums[type] = filter_plain(type, row, above, length, scratch.data());
  return sums;
}

FilterSums filter_sums_fast(const std::uint8_t* row, const std::uint8_t* above, std::size_t length) {
  return above ? sums_sse2<true>(row, above, length) : sums_sse2<false>(row, above, length);
}

int pick_filter(const FilterSums& sums) {
  int best = 0;
  for (int type = 1; type < kFilterTypes; ++type) {
    // Strict < keeps the earlier type on a tie, so equal sums for Sub and Paeth choose Sub.
    if (sums[type] < sums[best]) best = type;
  }
  return best;
}

void filter_row_plain(const std::uint8_t* row, const std::uint8_t* above, std::size_t length, std::uint8_t* out) {
  const int type = pick_filter(filter_sums_plain(row, above, length));
  // The row is filtered a second time with the winner, because only its sums were kept.
  out[0] = static_cast<std::uint8_t>(type);
  filter_plain(type, row, above, length, out + 1);
}

// Sums first without storing anything, then one pass writes the winner: cheaper than storing
// all five candidates and copying one.
void filter_row_fast(const std::uint8_t* row, const std::uint8_t* above, std::size_t length, std::uint8_t* out) {
  const int type = pick_filter(filter_sums_fast(row, above, length));
  out[0] = static_cast<std::uint8_t>(type);
  filter_fast(type, row, above, length, out + 1);
}

}  // namespace nesk::core::png
