#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Float-to-integer casts of NaN or out-of-range values are undefined in C++, yet pixel coordinates
// come from pointer input, zoom and scaling that can produce both. Every such conversion in the
// project goes through these helpers so that the result is the same on every path.
namespace nesk::core {

// NaN gives 0, values beyond the range give the nearest limit, anything else truncates toward zero.
constexpr std::int32_t to_i32_saturating(float value) {
  if (value != value) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (value < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// NaN and negative values give 0, values beyond the range give 4294967295.
constexpr std::uint32_t to_u32_saturating(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 4294967296.0f) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(value);
}

// Rectangle arithmetic runs in 64 bits so that edges past the 32-bit range cannot overflow;
// these bring the results back.
constexpr std::int32_t narrow_i32_saturating(std::int64_t value) {
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

constexpr std::uint32_t narrow_u32_saturating(std::int64_t value) {
  if (value < 0) return 0;
  if (value > std::numeric_limits<std::uint32_t>::max()) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(value);
}

// A NaN operand is ignored: the other operand is returned. Written out rather than std::fmin so
// that the choice between -0 and +0 does not depend on the C library.
constexpr float min_ignoring_nan(float a, float b) {
  if (a != a) return b;
  if (b != b) return a;
  return b < a ? b : a;
}

constexpr float max_ignoring_nan(float a, float b) {
  if (a != a) return b;
  if (b != b) return a;
  return b > a ? b : a;
}

// Halves go away from zero (2.5 -> 3, -2.5 -> -3). Not std::round: the mingw-w64 runtime's
// roundf adds 0.5 first and so turns 0.49999997 into 1. The fraction value - trunc(value) is
// exact in floats, so comparing it with 0.5 decides correctly.
inline float round_half_away(float value) {
  const float whole = std::trunc(value);
  return std::fabs(value - whole) >= 0.5f ? whole + std::copysign(1.0f, value) : whole;
}

}  // namespace nesk::core
