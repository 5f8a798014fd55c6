/*
 * Turns 8×8 blocks of RGBA pixels into quantised coefficients with SSE2. convert_block blends any
 * non-opaque pixels onto white and produces Y, Cb and Cr as floats centred on zero. forward_dct
 * runs the AAN butterflies down the columns and then across them, leaving its output transposed
 * and without the AAN scale. quantise applies that scale and the quantisation step in one multiply
 * per coefficient, using factors that quantisation_factors prepares once per table, then reorders
 * into zigzag order and returns the nonzero mask that encode_block walks.
 */
#include "core/export/jpeg_transform.h"

#include <emmintrin.h>

#include "core/export/jpeg_tables.h"

namespace nesk::core::jpeg {
namespace {

// A row of 8 pixels as 16-bit channel vectors.
struct Channels {
  __m128i r, g, b;
};

// Exact floor(x / 255) for x up to 65152.
inline __m128i divide_by_255(__m128i x) {
  // The blend sums peak at 255 × 255 + 127 = 65152, so x + 1 + x / 256 stays within an unsigned
  // 16-bit lane; e.g. 255 gives 256 >> 8 = 1 and 254 gives 0.
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

inline Channels load_row(const std::uint8_t* pixels) {
  // Reads 32 bytes, eight RGBA pixels, so each row pointer needs eight whole pixels behind it;
  // encode_band copies right-edge blocks into a padded buffer for this.
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 16));
  // Three rounds of byte interleaving turn RGBA RGBA ... into RRRRRRRR GGGGGGGG, BBBBBBBB AAAAAAAA.
  const __m128i t0 = _mm_unpacklo_epi8(a, b), t1 = _mm_unpackhi_epi8(a, b);
  const __m128i u0 = _mm_unpacklo_epi8(t0, t1), u1 = _mm_unpackhi_epi8(t0, t1);
  const __m128i rg = _mm_unpacklo_epi8(u0, u1), ba = _mm_unpackhi_epi8(u0, u1);
  const __m128i zero = _mm_setzero_si128();
  Channels c{_mm_unpacklo_epi8(rg, zero), _mm_unpackhi_epi8(rg, zero), _mm_unpacklo_epi8(ba, zero)};
  // Screenshots are nearly always opaque; opaque pixels keep their colour, so skip the blend.
  if ((_mm_movemask_epi8(_mm_cmpeq_epi8(ba, _mm_set1_epi8(-1))) & 0xFF00) != 0xFF00) {
    const __m128i alpha = _mm_unpackhi_epi8(ba, zero);
    // (255 - a) × 255 + 127 is the same white term and rounding as flatten_on_white uses, so both
    // give the same colours.
    const __m128i white = _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), alpha), _mm_set1_epi16(255)),
                                        _mm_set1_epi16(127));
    c.r = divide_by_255(_mm_add_epi16(_mm_mullo_epi16(c.r, alpha), white));
    c.g = divide_by_255(_mm_add_epi16(_mm_mullo_epi16(c.g, alpha), white));
    c.b = divide_by_255(_mm_add_epi16(_mm_mullo_epi16(c.b, alpha), white));
  }
  return c;
}

// The low lane gets `first`, matching the r, g order that _mm_unpacklo_epi16 interleaves, so
// _mm_madd_epi16 yields r × first + g × second for each pixel.
inline __m128i pair(short first, short second) { return _mm_set_epi16(second, first, second, first, second, first, second, first); }

inline void store_component(float* out, __m128i rg_low, __m128i rg_high, __m128i bk_low, __m128i bk_high, __m128i rg_factors,
                            __m128i bk_factors) {
  const __m128 unit = _mm_set1_ps(1.0f / 16384.0f);
  // Each 32-bit lane is one pixel's weighted sum of r, g, b and the constant; scaling by 1/16384
  // gives the sample, e.g. white gives Y = 255 - 128 = 127 and Cb = Cr = 0.
  const __m128i low = _mm_add_epi32(_mm_madd_epi16(rg_low, rg_factors), _mm_madd_epi16(bk_low, bk_factors));
  const __m128i high = _mm_add_epi32(_mm_madd_epi16(rg_high, rg_factors), _mm_madd_epi16(bk_high, bk_factors));
  _mm_store_ps(out, _mm_mul_ps(_mm_cvtepi32_ps(low), unit));
  _mm_store_ps(out + 4, _mm_mul_ps(_mm_cvtepi32_ps(high), unit));
}

// The AAN butterflies on 8 vectors of 4 lines each.
inline void aan(__m128* d) {
  const __m128 t0 = _mm_add_ps(d[0], d[7]), t7 = _mm_sub_ps(d[0], d[7]);
  const __m128 t1 = _mm_add_ps(d[1], d[6]), t6 = _mm_sub_ps(d[1], d[6]);
  const __m128 t2 = _mm_add_ps(d[2], d[5]), t5 = _mm_sub_ps(d[2], d[5]);
  const __m128 t3 = _mm_add_ps(d[3], d[4]), t4 = _mm_sub_ps(d[3], d[4]);

  const __m128 e10 = _mm_add_ps(t0, t3), e13 = _mm_sub_ps(t0, t3);
  const __m128 e11 = _mm_add_ps(t1, t2), e12 = _mm_sub_ps(t1, t2);
  d[0] = _mm_add_ps(e10, e11);
  d[4] = _mm_sub_ps(e10, e11);
  const __m128 z1 = _mm_mul_ps(_mm_add_ps(e12, e13), _mm_set1_ps(0.707106781f));
  d[2] = _mm_add_ps(e13, z1);
  d[6] = _mm_sub_ps(e13, z1);

  const __m128 o10 = _mm_add_ps(t4, t5), o11 = _mm_add_ps(t5, t6), o12 = _mm_add_ps(t6, t7);
  const __m128 z5 = _mm_mul_ps(_mm_sub_ps(o10, o12), _mm_set1_ps(0.382683433f));
  const __m128 z2 = _mm_add_ps(_mm_mul_ps(o10, _mm_set1_ps(0.541196100f)), z5);
  const __m128 z4 = _mm_add_ps(_mm_mul_ps(o12, _mm_set1_ps(1.306562965f)), z5);
  const __m128 z3 = _mm_mul_ps(o11, _mm_set1_ps(0.707106781f));
  const __m128 z11 = _mm_add_ps(t7, z3), z13 = _mm_sub_ps(t7, z3);
  d[5] = _mm_add_ps(z13, z2);
  d[3] = _mm_sub_ps(z13, z2);
  d[1] = _mm_add_ps(z11, z4);
  d[7] = _mm_sub_ps(z11, z4);
}

// The zigzag sequence as indexes into forward_dct's transposed output.
constexpr std::array<std::uint8_t, 64> transposed_zigzag() {
  std::array<std::uint8_t, 64> order{};
  // A natural index row × 8 + col becomes col × 8 + row, e.g. natural 1 (row 0, column 1) becomes
  // 8.
  for (size_t i = 0; i < 64; ++i) order[i] = static_cast<std::uint8_t>((kZigzag[i] % 8) * 8 + kZigzag[i] / 8);
  return order;
}
constexpr std::array<std::uint8_t, 64> kTransposedZigzag = transposed_zigzag();

}  // namespace

void convert_block(const std::uint8_t* const rows[8], ColourBlocks& out) {
  // Coefficients in units of 1/16384, rounded so each row sums exactly to 1 (Y) or 0 (Cb, Cr).
  const __m128i y_rg = pair(4899, 9617), y_bk = pair(1868, 16384);
  const __m128i cb_rg = pair(-2765, -5427), cb_bk = pair(8192, 0);
  const __m128i cr_rg = pair(8192, -6860), cr_bk = pair(-1332, 0);
  // The constant beside blue shifts Y down by 128.
  const __m128i k = _mm_set1_epi16(-128);
  for (int row = 0; row < 8; ++row) {
    const Channels c = load_row(rows[row]);
    const __m128i rg_low = _mm_unpacklo_epi16(c.r, c.g), rg_high = _mm_unpackhi_epi16(c.r, c.g);
    const __m128i bk_low = _mm_unpacklo_epi16(c.b, k), bk_high = _mm_unpackhi_epi16(c.b, k);
    store_component(out.y + row * 8, rg_low, rg_high, bk_low, bk_high, y_rg, y_bk);
    store_component(out.cb + row * 8, rg_low, rg_high, bk_low, bk_high, cb_rg, cb_bk);
    store_component(out.cr + row * 8, rg_low, rg_high, bk_low, bk_high, cr_rg, cr_bk);
  }
}

void forward_dct(float* block) {
  __m128 left[8], right[8];
  for (int i = 0; i < 8; ++i) {
    left[i] = _mm_load_ps(block + i * 8);
    right[i] = _mm_load_ps(block + i * 8 + 4);
  }
  // Columns first, then a transpose turns rows into columns for the second pass.
  aan(left);
  aan(right);
  // Afterwards top holds vertical frequencies 0..3 of each column and bottom holds 4..7, so the
  // second aan transforms across columns and block ends up indexed u × 8 + v, horizontal frequency
  // first.
  _MM_TRANSPOSE4_PS(left[0], left[1], left[2], left[3]);
  _MM_TRANSPOSE4_PS(left[4], left[5], left[6], left[7]);
  _MM_TRANSPOSE4_PS(right[0], right[1], right[2], right[3]);
  _MM_TRANSPOSE4_PS(right[4], right[5], right[6], right[7]);
  __m128 top[8] = {left[0], left[1], left[2], left[3], right[0], right[1], right[2], right[3]};
  __m128 bottom[8] = {left[4], left[5], left[6], left[7], right[4], right[5], right[6], right[7]};
  aan(top);
  aan(bottom);
  for (int i = 0; i < 8; ++i) {
    _mm_store_ps(block + i * 8, top[i]);
    _mm_store_ps(block + i * 8 + 4, bottom[i]);
  }
}

QuantisationFactors quantisation_factors(const std::array<std::uint8_t, 64>& natural_table) {
  QuantisationFactors factors{};
  for (size_t v = 0; v < 8; ++v) {
    for (size_t u = 0; u < 8; ++u) {
      // Stored at u × 8 + v to match forward_dct's transposed output; each reciprocal folds the
      // table step, the AAN scales for u and v and a factor of 8 into one multiply.
      factors.values[u * 8 + v] =
          static_cast<float>(1.0 / (natural_table[v * 8 + u] * kDctScale[u] * kDctScale[v] * 8.0));
    }
  }
  return factors;
}

std::uint64_t quantise(const float* block, const QuantisationFactors& factors, std::int16_t* zigzag) {
  alignas(16) std::int16_t values[64];
  // Baseline Huffman tables stop at 10 magnitude bits.
  const __m128i low = _mm_set1_epi16(-1023), high = _mm_set1_epi16(1023);
  for (int i = 0; i < 64; i += 8) {
    // _mm_cvtps_epi32 rounds by the current rounding mode, round-to-nearest-even by default.
    const __m128i a = _mm_cvtps_epi32(_mm_mul_ps(_mm_load_ps(block + i), _mm_load_ps(factors.values + i)));
    const __m128i b = _mm_cvtps_epi32(_mm_mul_ps(_mm_load_ps(block + i + 4), _mm_load_ps(factors.values + i + 4)));
    const __m128i packed = _mm_max_epi16(_mm_min_epi16(_mm_packs_epi32(a, b), high), low);
    _mm_store_si128(reinterpret_cast<__m128i*>(values + i), packed);
  }
  for (int i = 0; i < 64; ++i) zigzag[i] = values[kTransposedZigzag[i]];
  std::uint64_t zero_mask = 0;
  const __m128i zero = _mm_setzero_si128();
  for (int i = 0; i < 64; i += 16) {
    const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(zigzag + i)), zero);
    const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(zigzag + i + 8)), zero);
    // Packing the 16-bit compare masks to bytes gives one movemask bit per coefficient, so bit i
    // is set when zigzag[i] is 0; a block with only zigzag[0] and zigzag[5] nonzero returns 0x21
    // after the inversion.
    zero_mask |= std::uint64_t(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b)))) << i;
  }
  return ~zero_mask;
}

}  // namespace nesk::core::jpeg
