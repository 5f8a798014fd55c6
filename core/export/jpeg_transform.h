#pragma once

#include <array>
#include <cstdint>

// The per-block arithmetic of the JPEG encoder, in SSE2.
namespace nesk::core::jpeg {

// One 8x8 block of each component: Y - 128, Cb and Cr, row by row.
struct ColourBlocks {
  alignas(16) float y[64];
  alignas(16) float cb[64];
  alignas(16) float cr[64];
};

// Flattens 8 rows of 8 straight RGBA pixels onto white and converts them to YCbCr.
void convert_block(const std::uint8_t* const rows[8], ColourBlocks& out);

// The scaled forward DCT, in place on 64 aligned samples. Coefficient (v, u) lands at index
// u * 8 + v (transposed) and carries the extra factor kDctScale[u] * kDctScale[v] * 8.
void forward_dct(float* block);
inline constexpr std::array<double, 8> kDctScale = {1.0,         1.387039845, 1.306562965, 1.175875602,
                                                    1.0,         0.785694958, 0.541196100, 0.275899379};

// Reciprocal quantisation steps with the DCT's scale folded in, in the DCT's output order.
struct QuantisationFactors {
  alignas(16) float values[64];
};
QuantisationFactors quantisation_factors(const std::array<std::uint8_t, 64>& natural_table);

// Quantises forward_dct's output into zigzag order, each value within +-1023. Returns the mask of
// the nonzero values, bit i for zigzag index i.
std::uint64_t quantise(const float* block, const QuantisationFactors& factors, std::int16_t* zigzag);

}  // namespace nesk::core::jpeg
