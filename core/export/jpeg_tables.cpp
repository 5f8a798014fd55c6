/*
 * Builds canonical Huffman codes from count/symbol specs and scales the base quantisation tables
 * by quality.
 */
#include "core/export/jpeg_tables.h"

#include <algorithm>

namespace nesk::core::jpeg {

// Canonical codes: each length's codes count up from the previous length's next code, doubled.
std::array<Code, 256> build_codes(const HuffmanSpec& spec) {
  std::array<Code, 256> codes{};
  std::uint16_t code = 0;
  size_t k = 0;
  for (int length = 1; length <= 16; ++length) {
    for (int i = 0; i < spec.counts[length - 1]; ++i) {
      codes[spec.symbols[k++]] = {code++, static_cast<std::uint8_t>(length)};
    }
    code = static_cast<std::uint16_t>(code << 1);
  }
  return codes;
}

std::array<std::uint8_t, 64> scaled_table(const std::array<std::uint8_t, 64>& base, int quality) {
  // Quality 50 keeps the base table, 75 halves it (16 becomes 8), and 100 makes every entry 1;
  // quality must be at least 1, which encode_jpeg's clamp ensures.
  const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
  std::array<std::uint8_t, 64> table{};
  for (size_t i = 0; i < 64; ++i) table[i] = static_cast<std::uint8_t>(std::clamp((base[i] * scale + 50) / 100, 1, 255));
  return table;
}

}  // namespace nesk::core::jpeg
