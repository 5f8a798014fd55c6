/*
 * Checks a PNG file's framing and lists its chunk types in order. Each chunk's length bounds and
 * CRC are checked, and any fault replaces the whole list with a single "fault: ..." string, so a
 * test can compare the result with an expected list directly.
 */
#include "support/png_chunks.h"

#include <array>

namespace nesk::testing {
namespace {

// The CRC-32 of the PNG standard (reflected polynomial 0xEDB88320), bit by bit.
std::uint32_t crc32_of(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // XORed in without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

std::uint32_t big_endian(const std::uint8_t* at) {
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

}  // namespace

std::vector<std::string> png_chunk_types(std::span<const std::uint8_t> file) {
  static constexpr std::array<std::uint8_t, 8> SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::string> types;
  if (file.size() < 8 || !std::equal(SIGNATURE.begin(), SIGNATURE.end(), file.begin())) return {"fault: signature"};
  std::size_t at = 8;
  while (at < file.size()) {
    // A chunk needs at least twelve bytes: length, type and CRC, four each.
    if (file.size() - at < 12) return {"fault: truncated chunk header at " + std::to_string(at)};
    const std::uint32_t length = big_endian(&file[at]);
    // Written as a subtraction so that at + 12 + length cannot overflow.
    if (length > 0x7FFFFFFFu || file.size() - at - 12 < length) return {"fault: length past the end at " + std::to_string(at)};
    const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    const std::uint32_t stored = big_endian(&file[at + 8 + length]);
    // The CRC covers type and data, not the length field.
    if (crc32_of(file.subspan(at + 4, 4 + std::size_t{length})) != stored) return {"fault: CRC error in chunk " + type};
    types.push_back(type);
    at += 12 + std::size_t{length};
    if (type == "IEND") break;
  }
  if (types.empty() || types.back() != "IEND") return {"fault: no IEND"};
  if (at != file.size()) return {"fault: bytes after IEND"};
  return types;
}

}  // namespace nesk::testing
