#pragma once

#include <array>
#include <cstdint>

#include "core/export/jpeg_bit_writer.h"
#include "core/export/jpeg_tables.h"

namespace nesk::core::jpeg {

struct HuffmanCodes {
  std::array<Code, 256> dc;
  std::array<Code, 256> ac;
};

// The standard luminance and chrominance codes.
const HuffmanCodes& luminance_codes();
const HuffmanCodes& chrominance_codes();

// Huffman-codes one quantised block; `nonzero` has bit i set when zigzag[i] is not 0.
void encode_block(BitWriter& out, const std::int16_t* zigzag, std::uint64_t nonzero, int& previous_dc,
                  const HuffmanCodes& codes);

}  // namespace nesk::core::jpeg
