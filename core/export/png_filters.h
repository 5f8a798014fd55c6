#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace nesk::core::png {

// Row filters for 8-bit RGBA scanlines. The plain versions are the reference; the fast ones use
// SSE2 and must give the same bytes and the same choice.

inline constexpr std::size_t kBytesPerPixel = 4;
inline constexpr int kFilterTypes = 5;  // None, Sub, Up, Average, Paeth
using FilterSums = std::array<std::uint64_t, kFilterTypes>;

// Writes `length` bytes of the row filtered by `type` to out and returns their sum of absolute
// signed values. `above` is the previous row, or null for the first row (read as zeros).
std::uint64_t filter_plain(int type, const std::uint8_t* row, const std::uint8_t* above, std::size_t length,
                           std::uint8_t* out);
void filter_fast(int type, const std::uint8_t* row, const std::uint8_t* above, std::size_t length,
                 std::uint8_t* out);

// Every filter's sum of absolute signed bytes over the row, indexed by type.
FilterSums filter_sums_plain(const std::uint8_t* row, const std::uint8_t* above, std::size_t length);
FilterSums filter_sums_fast(const std::uint8_t* row, const std::uint8_t* above, std::size_t length);

// The type with the smallest sum; on a tie the lowest type.
int pick_filter(const FilterSums& sums);

// Writes the chosen type byte, then the row filtered by it: length + 1 bytes.
void filter_row_plain(const std::uint8_t* row, const std::uint8_t* above, std::size_t length, std::uint8_t* out);
void filter_row_fast(const std::uint8_t* row, const std::uint8_t* above, std::size_t length, std::uint8_t* out);

}  // namespace nesk::core::png
