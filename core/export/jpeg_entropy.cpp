/*
 * Huffman-codes quantised blocks into a BitWriter: the DC value goes out as its difference from
 * the previous block's DC, and the AC coefficients as run/size symbols found by walking the
 * nonzero mask. Both code tables are built on first use and then shared by every later call.
 */
#include "core/export/jpeg_entropy.h"

namespace nesk::core::jpeg {

const HuffmanCodes& luminance_codes() {
  static const HuffmanCodes codes{build_codes(kDcLuminance), build_codes(kAcLuminance)};
  return codes;
}

const HuffmanCodes& chrominance_codes() {
  static const HuffmanCodes codes{build_codes(kDcChrominance), build_codes(kAcChrominance)};
  return codes;
}

void encode_block(BitWriter& out, const std::int16_t* zigzag, std::uint64_t nonzero, int& previous_dc,
                  const HuffmanCodes& codes) {
  const int diff = zigzag[0] - previous_dc;
  previous_dc = zigzag[0];
  {
    // sign is -1 for a negative difference and 0 otherwise; negatives send diff - 1 in the low
    // bits, so -3 gives category 2 and bits 00, while 3 gives bits 11.
    const int sign = diff >> 31;
    const unsigned magnitude = static_cast<unsigned>((diff ^ sign) - sign);
    const int bits = magnitude == 0 ? 0 : 32 - __builtin_clz(magnitude);
    const Code& code = codes.dc[static_cast<size_t>(bits)];
    const std::uint32_t extra = static_cast<std::uint32_t>(diff + sign) & ((1u << bits) - 1);
    out.put((std::uint32_t{code.bits} << bits) | extra, code.length + bits);
  }

  // Only the nonzero coefficients are visited; the gaps between them are the zero runs.
  std::uint64_t rest = nonzero & ~std::uint64_t{1};
  int last = 0;
  while (rest != 0) {
    const int index = __builtin_ctzll(rest);
    rest &= rest - 1;
    int run = index - last - 1;
    last = index;
    // The 0xF0 symbol stands for sixteen zeros, as a run field holds at most 15.
    while (run >= 16) {
      const Code& zeros = codes.ac[0xF0];
      out.put(zeros.bits, zeros.length);
      run -= 16;
    }
    const int value = zigzag[index];
    const int sign = value >> 31;
    const unsigned magnitude = static_cast<unsigned>((value ^ sign) - sign);
    const int bits = 32 - __builtin_clz(magnitude);
    const Code& code = codes.ac[static_cast<size_t>((run << 4) | bits)];
    const std::uint32_t extra = static_cast<std::uint32_t>(value + sign) & ((1u << bits) - 1);
    out.put((std::uint32_t{code.bits} << bits) | extra, code.length + bits);
  }
  // End-of-block is needed only when zeros follow the last nonzero coefficient.
  if (last != 63) {
    const Code& end = codes.ac[0x00];
    out.put(end.bits, end.length);
  }
}

}  // namespace nesk::core::jpeg
