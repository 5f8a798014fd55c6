#pragma once

#include <cstdint>
#include <limits>

// The values at the edges of the number types, for the document tests' tables of cases.
namespace nesk::core {

inline constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float Inf = std::numeric_limits<float>::infinity();
inline constexpr std::int32_t I32_MAX = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t I32_MIN = std::numeric_limits<std::int32_t>::min();
inline constexpr std::uint32_t U32_MAX = std::numeric_limits<std::uint32_t>::max();

}  // namespace nesk::core
