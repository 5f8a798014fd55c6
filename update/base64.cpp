/*
 * Decodes Base64 four characters at a time into 24-bit groups, refusing anything but the canonical
 * padded form.
 */
#include "update/base64.h"

#include <string>

namespace nesk::update {
namespace {

int digit_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

core::Error base64_error(const std::string& what) { return core::Error{"invalid Base64: " + what, {}}; }

}  // namespace

core::Result<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
  if (text.size() % 4 != 0) return base64_error("length is not a multiple of 4");
  std::size_t pads = 0;
  // Only the last group may be padded; with a trailing '=', a second '=' just before it means two
  // pads, otherwise one.
  if (!text.empty() && text.back() == '=') pads = text[text.size() - 2] == '=' ? 2 : 1;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t group = 0; group < text.size(); group += 4) {
    const bool last = group + 4 == text.size();
    const std::size_t digits = last ? 4 - pads : 4;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const char c = text[group + i];
      // Pad positions add zero bits so the group still fills 24 bits.
      if (i >= digits) {
        value <<= 6;
        continue;
      }
      const int v = digit_value(c);
      if (v < 0) return base64_error(c == '=' ? "padding inside the text" : "character outside the alphabet");
      value = value << 6 | static_cast<std::uint32_t>(v);
    }
    // The unused bits of the last real digit must be zero: for "QQ==", value is 0x410000, its low
    // 16 bits are zero, and the single byte 0x41 results.
    if (pads == 2 && last && (value & 0xFFFF) != 0) return base64_error("non-zero bits after the data");
    if (pads == 1 && last && (value & 0xFF) != 0) return base64_error("non-zero bits after the data");
    bytes.push_back(static_cast<std::uint8_t>(value >> 16));
    // Two digits give one byte, three give two, four give three.
    if (digits > 2) bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    if (digits > 3) bytes.push_back(static_cast<std::uint8_t>(value));
  }
  return bytes;
}

}  // namespace nesk::update
