/*
 * Tests the pieces of the JPEG pipeline against plain references. Colour conversion is checked
 * against the floating-point YCbCr formulas on the flattened pixels. forward_dct is checked
 * against the textbook DCT once its kDctScale factors are divided out. quantise is checked for
 * zigzag order, for its nonzero mask and for staying within ten bits. BitWriter is checked for
 * inserting 0x00 after every 0xFF byte it emits, including one made by padding.
 */
#include "core/export/jpeg_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/export/jpeg_bit_writer.h"
#include "core/export/jpeg_encoder.h"
#include "core/export/jpeg_tables.h"

namespace nesk::core::jpeg {
namespace {

struct PixelCase {
  const char* name;
  std::uint8_t rgba[4];
};

// 64 copies of one pixel, one case per block, with the odd pixel varied so rows differ.
class ColourConversion : public ::testing::TestWithParam<PixelCase> {};

TEST_P(ColourConversion, AgreesWithFloatReference) {
  const PixelCase& c = GetParam();
  // 8x8 pixels at four bytes each is 256 bytes. Rows are 32 bytes apart, which matches the row
  // pointers built below.
  Bitmap bitmap{8, 8, std::vector<std::uint8_t>(256)};
  for (size_t i = 0; i < 64; ++i) {
    for (size_t k = 0; k < 4; ++k) bitmap.pixels[i * 4 + k] = c.rgba[k];
    // Every row gets a different neighbour so lanes cannot be mixed up unnoticed.
    if (i % 9 == 0) bitmap.pixels[i * 4] = static_cast<std::uint8_t>(c.rgba[0] ^ (i * 3));
  }
  const std::uint8_t* rows[8];
  for (size_t y = 0; y < 8; ++y) rows[y] = bitmap.pixels.data() + y * 32;
  ColourBlocks blocks;
  convert_block(rows, blocks);
  const std::vector<std::uint8_t> rgb = flatten_on_white(bitmap);
  for (size_t i = 0; i < 64; ++i) {
    const double r = rgb[i * 3], g = rgb[i * 3 + 1], b = rgb[i * 3 + 2];
    // Y is level-shifted by minus 128. Cb and Cr are centred on zero, with no +128 offset.
    EXPECT_NEAR(blocks.y[i], 0.299 * r + 0.587 * g + 0.114 * b - 128, 0.05) << c.name << " " << i;
    EXPECT_NEAR(blocks.cb[i], -0.168736 * r - 0.331264 * g + 0.5 * b, 0.05) << c.name << " " << i;
    EXPECT_NEAR(blocks.cr[i], 0.5 * r - 0.418688 * g - 0.081312 * b, 0.05) << c.name << " " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Pixels, ColourConversion,
                         ::testing::Values(PixelCase{"black", {0, 0, 0, 255}}, PixelCase{"white", {255, 255, 255, 255}},
                                           PixelCase{"red", {255, 0, 0, 255}}, PixelCase{"green", {0, 255, 0, 255}},
                                           PixelCase{"blue", {0, 0, 255, 255}},
                                           PixelCase{"grey", {128, 128, 128, 255}},
                                           PixelCase{"half transparent", {200, 100, 0, 128}},
                                           PixelCase{"nearly transparent", {0, 0, 0, 1}},
                                           PixelCase{"transparent", {10, 20, 30, 0}},
                                           PixelCase{"nearly opaque", {17, 240, 99, 254}}));

// The textbook 2D DCT of the JPEG standard, in doubles.
double reference_dct(const float* samples, int v, int u) {
  // The normalising factor is 1/sqrt(2) for frequency zero and 1 otherwise. Together with the
  // final division by 4, this is the standard's 1/4 C(u) C(v).
  auto c = [](int k) { return k == 0 ? 1 / std::numbers::sqrt2 : 1.0; };
  double sum = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      sum += samples[y * 8 + x] * std::cos((2 * x + 1) * u * std::numbers::pi / 16) *
             std::cos((2 * y + 1) * v * std::numbers::pi / 16);
    }
  }
  return sum * c(u) * c(v) / 4;
}

struct BlockCase {
  const char* name;
  float (*sample)(int x, int y);
};

class Dct : public ::testing::TestWithParam<BlockCase> {};

TEST_P(Dct, AgreesWithTextbookTransform) {
  const BlockCase& c = GetParam();
  alignas(16) float block[64];
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) block[y * 8 + x] = c.sample(x, y);
  }
  float samples[64];
  std::copy(block, block + 64, samples);
  forward_dct(block);
  for (int v = 0; v < 8; ++v) {
    for (int u = 0; u < 8; ++u) {
      // The output is read at u*8+v, so forward_dct stores the horizontal frequency u as the row.
      // Each coefficient is also scaled by kDctScale[u] * kDctScale[v] * 8, which is divided out
      // here.
      const double scaled = block[u * 8 + v] / (kDctScale[u] * kDctScale[v] * 8);
      EXPECT_NEAR(scaled, reference_dct(samples, v, u), 0.01) << c.name << " v " << v << " u " << u;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, Dct,
    ::testing::Values(BlockCase{"flat", [](int, int) { return 100.0f; }},
                      BlockCase{"darkest", [](int, int) { return -128.0f; }},
                      BlockCase{"horizontal ramp", [](int x, int) { return x * 30.0f - 100; }},
                      BlockCase{"vertical ramp", [](int, int y) { return y * 30.0f - 100; }},
                      BlockCase{"checkerboard", [](int x, int y) { return (x + y) % 2 ? 127.0f : -128.0f; }},
                      BlockCase{"single corner", [](int x, int y) { return x == 7 && y == 0 ? 127.0f : 0.0f; }},
                      BlockCase{"fractional", [](int x, int y) { return std::sin(x * 1.3f + y * 0.7f) * 90.5f; }},
                      BlockCase{"noise", [](int x, int y) { return float((x * 7919 + y * 104729) % 255) - 127.5f; }}));

TEST(Quantise, ZigzagOrderAndNonzeroMask) {
  alignas(16) float block[64];
  for (int i = 0; i < 64; ++i) block[i] = std::sin(i * 0.9f) * 120 + (i % 5 == 0 ? 0 : 3);
  float samples[64];
  std::copy(block, block + 64, samples);
  forward_dct(block);
  const std::array<std::uint8_t, 64> table = scaled_table(kLuminanceTable, 90);
  const QuantisationFactors factors = quantisation_factors(table);
  alignas(16) std::int16_t zigzag[64];
  // quantise writes coefficients in zigzag order. It returns a mask whose bit i is set exactly
  // when zigzag[i] is nonzero.
  const std::uint64_t mask = quantise(block, factors, zigzag);
  for (int i = 0; i < 64; ++i) {
    const int natural = kZigzag[i];
    // kZigzag maps a zigzag position to a natural index. Here natural/8 is the vertical frequency
    // and natural%8 the horizontal one, and the quantised value is the coefficient divided by that
    // table entry.
    const double expected = reference_dct(samples, natural / 8, natural % 8) / table[natural];
    // A tolerance of 0.51 allows rounding to the nearest integer, plus a small float error.
    EXPECT_NEAR(zigzag[i], expected, 0.51) << i;
    EXPECT_EQ((mask >> i) & 1, zigzag[i] != 0 ? 1u : 0u) << i;
  }
}

TEST(Quantise, KeepsValuesWithinTenBits) {
  alignas(16) float block[64];
  for (int y = 0; y < 8; ++y) {
    // A checkerboard of the extreme samples puts the largest possible energy into the high
    // frequencies.
    for (int x = 0; x < 8; ++x) block[y * 8 + x] = (x + y) % 2 ? 127.0f : -128.0f;
  }
  forward_dct(block);
  // Scaling for quality 100 gives the smallest divisors, so the quantised values are as large as
  // they get. They must still fit in plus or minus 1023.
  const std::array<std::uint8_t, 64> ones = scaled_table(kLuminanceTable, 100);
  alignas(16) std::int16_t zigzag[64];
  quantise(block, quantisation_factors(ones), zigzag);
  for (int i = 0; i < 64; ++i) {
    EXPECT_LE(zigzag[i], 1023) << i;
    EXPECT_GE(zigzag[i], -1023) << i;
  }
}

struct StuffingCase {
  std::vector<std::pair<std::uint32_t, int>> puts;
  std::vector<std::uint8_t> bytes;
};

class Stuffing : public ::testing::TestWithParam<StuffingCase> {};

TEST_P(Stuffing, ZeroFollowsEvery0xFF) {
  ByteBuffer buffer;
  BitWriter writer(buffer);
  // Room is reserved before the puts. Each case writes at most 32 bits.
  writer.make_room(64);
  for (const auto& [bits, length] : GetParam().puts) writer.put(bits, length);
  // finish pads the last partial byte with one-bits and flushes it, stuffing it too if it becomes
  // 0xFF.
  writer.finish();
  EXPECT_EQ(std::vector<std::uint8_t>(buffer.data(), buffer.data() + buffer.size()), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Words, Stuffing,
    ::testing::Values(StuffingCase{{{0x12345678, 32}}, {0x12, 0x34, 0x56, 0x78}},
                      StuffingCase{{{0xFF000000, 32}}, {0xFF, 0x00, 0x00, 0x00, 0x00}},
                      StuffingCase{{{0x00FF00FF, 32}}, {0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00}},
                      StuffingCase{{{0x7F80, 16}, {0xFF80, 16}}, {0x7F, 0x80, 0xFF, 0x00, 0x80}},
                      // 0xFE then a one-bit: an 0xFF made across two puts.
                      StuffingCase{{{0x7F, 7}, {0x3, 2}, {0, 7}}, {0xFF, 0x00, 0x80}},
                      // Padding with one-bits can make the last byte 0xFF.
                      StuffingCase{{{0xF, 4}}, {0xFF, 0x00}},
                      StuffingCase{{{0x1, 1}, {0x1FFFFFF, 25}, {0x0, 6}}, {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xC0}},
                      StuffingCase{{}, {}}));

}  // namespace
}  // namespace nesk::core::jpeg
