/*
 * Checks the numeric helpers against edge inputs: float-to-int conversions that clamp instead of
 * overflowing, 64-bit to 32-bit narrowing, min and max that skip a NaN operand, and rounding of
 * halves away from zero. The NaN, Inf and integer-limit constants come from the support header.
 * Each table test prints its input on failure, so a failing row can be found.
 */
#include "core/document/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "support/number_edges.h"

namespace nesk::core {
namespace {

TEST(Numeric, FloatToI32Saturates) {
  struct Case {
    float in;
    std::int32_t out;
  };
  // Fractions are cut toward zero (1.9 gives 1, -1.9 gives -1). 2147483520 is a float that fits
  // and comes back exactly. 2147483648 is one past I32_MAX and saturates, while -2147483648 is
  // I32_MIN itself.
  const Case cases[] = {
      {NaN, 0},           {-NaN, 0},          {Inf, I32_MAX},           {-Inf, I32_MIN},
      {1.9f, 1},          {-1.9f, -1},        {2147483520.0f, 2147483520}, {2147483648.0f, I32_MAX},
      {-2147483648.0f, I32_MIN}, {-2147483904.0f, I32_MIN}, {1e30f, I32_MAX}, {-0.0f, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(to_i32_saturating(c.in), c.out) << c.in;
}

TEST(Numeric, FloatToU32Saturates) {
  struct Case {
    float in;
    std::uint32_t out;
  };
  // Every negative input, even -0.5, gives 0. 4294967296 is one past U32_MAX and saturates.
  const Case cases[] = {
      {NaN, 0}, {-0.5f, 0}, {-5.0f, 0}, {-Inf, 0}, {Inf, U32_MAX}, {2.99f, 2},
      {4294967040.0f, 4294967040u}, {4294967296.0f, U32_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(to_u32_saturating(c.in), c.out) << c.in;
}

TEST(Numeric, NarrowingSaturates) {
  EXPECT_EQ(narrow_i32_saturating(std::int64_t{I32_MAX} + 1), I32_MAX);
  EXPECT_EQ(narrow_i32_saturating(std::int64_t{I32_MIN} - 1), I32_MIN);
  EXPECT_EQ(narrow_i32_saturating(-7), -7);
  EXPECT_EQ(narrow_u32_saturating(-1), 0u);
  EXPECT_EQ(narrow_u32_saturating(std::int64_t{U32_MAX} + 1), U32_MAX);
  EXPECT_EQ(narrow_u32_saturating(7), 7u);
}

TEST(Numeric, MinMaxIgnoreNaN) {
  EXPECT_EQ(min_ignoring_nan(NaN, 3.0f), 3.0f);
  EXPECT_EQ(min_ignoring_nan(3.0f, NaN), 3.0f);
  EXPECT_EQ(max_ignoring_nan(NaN, -3.0f), -3.0f);
  EXPECT_EQ(max_ignoring_nan(-3.0f, NaN), -3.0f);
  EXPECT_EQ(min_ignoring_nan(2.0f, -1.0f), -1.0f);
  EXPECT_EQ(max_ignoring_nan(2.0f, -1.0f), 2.0f);
  // NaN is the only value unequal to itself, so this asserts that two NaN operands give NaN.
  EXPECT_TRUE(min_ignoring_nan(NaN, NaN) != min_ignoring_nan(NaN, NaN));
}

TEST(Numeric, RoundsHalfAwayFromZero) {
  struct Case {
    float in;
    float out;
  };
  // 0.49999997 catches the "add 0.5 and floor" shortcut, which gives 1.
  const Case cases[] = {{2.5f, 3.0f}, {-2.5f, -3.0f}, {0.5f, 1.0f}, {-0.5f, -1.0f}, {1.4f, 1.0f}, {0.49999997f, 0.0f},
                       {-0.49999997f, 0.0f}, {8388609.0f, 8388609.0f}, {Inf, Inf}};
  // 8388609 is 2^23 + 1, a float with no fractional bits, so rounding must leave it unchanged.
  for (const Case& c : cases) EXPECT_EQ(round_half_away(c.in), c.out) << c.in;
  EXPECT_TRUE(std::isnan(round_half_away(NaN)));
}

}  // namespace
}  // namespace nesk::core
