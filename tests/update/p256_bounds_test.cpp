/*
 * Checks the P-256 range tests that guard release keys and signatures. Public keys count as points
 * only when they lie on the curve with both coordinates below the field prime. Scalars count only
 * from 1 up to the group order minus one.
 */
#include "update/p256_bounds.h"

#include <gtest/gtest.h>

#include <array>

#include "test_release_keys.h"
#include "update/base64.h"

namespace nesk::update {
namespace {

// Returns base with only its last (least significant, big-endian) byte replaced, so number(0x50,
// kOrder) is the order minus one.
std::array<std::uint8_t, 32> number(std::uint8_t last, std::array<std::uint8_t, 32> base = {}) {
  base[31] = last;
  return base;
}

// The P-256 group order n, big-endian, used as the scalar bound.
constexpr std::array<std::uint8_t, 32> kOrder{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
                                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xBC, 0xE6, 0xFA, 0xAD, 0xA7, 0x17,
                                              0x9E, 0x84, 0xF3, 0xB9, 0xCA, 0xC2, 0xFC, 0x63, 0x25, 0x51};

TEST(P256Bounds, KeysOnTheCurveAndOffIt) {
  for (const char* key : {testing::test_key_public, testing::other_key_public}) {
    auto bytes = decode_base64(key).value();
    ASSERT_EQ(bytes.size(), 65u);
    // The keys decode to 65 bytes; the leading byte is skipped, leaving the 64 bytes of x then y.
    EXPECT_TRUE(is_p256_point(std::span<const std::uint8_t, 64>(bytes.data() + 1, 64)));
    // Flipping the lowest bit of y moves the point off the curve while both coordinates stay in
    // range.
    bytes[64] ^= 1;
    EXPECT_FALSE(is_p256_point(std::span<const std::uint8_t, 64>(bytes.data() + 1, 64)));
  }
  std::array<std::uint8_t, 64> all_ones;
  all_ones.fill(0xFF);  // coordinates above p
  EXPECT_FALSE(is_p256_point(all_ones));
}

TEST(P256Bounds, ScalarsFromOneToOrderMinusOne) {
  EXPECT_FALSE(is_p256_scalar(number(0)));
  EXPECT_TRUE(is_p256_scalar(number(1)));
  // The order's last byte is 0x51, so 0x50 gives n − 1, the largest valid scalar.
  EXPECT_TRUE(is_p256_scalar(number(0x50, kOrder)));
  EXPECT_FALSE(is_p256_scalar(kOrder));
  // 0x52 gives n + 1, just past the order.
  EXPECT_FALSE(is_p256_scalar(number(0x52, kOrder)));
}

}  // namespace
}  // namespace nesk::update
