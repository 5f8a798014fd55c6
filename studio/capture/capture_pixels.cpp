#include "studio/capture/capture_pixels.h"

#include <cstring>

namespace nesk::studio {

void bgra_rows_to_rgba(const std::uint8_t* source, std::size_t source_pitch, std::uint32_t width,
                       std::uint32_t height, std::uint8_t* target) {
  const std::size_t row_bytes = std::size_t{width} * 4;
  for (std::uint32_t row = 0; row < height; ++row) {
    const std::uint8_t* in = source + std::size_t{row} * source_pitch;
    std::uint8_t* out = target + std::size_t{row} * row_bytes;
    // Whole pixels as 32-bit words: swapping bytes 0 and 2 in a register lets the compiler
    // vectorise the loop, where byte-wise stores would not.
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint32_t pixel;
      std::memcpy(&pixel, in + std::size_t{x} * 4, 4);
      pixel = (pixel & 0xFF00FF00u) | ((pixel & 0x000000FFu) << 16) | ((pixel & 0x00FF0000u) >> 16);
      std::memcpy(out + std::size_t{x} * 4, &pixel, 4);
    }
  }
}

}  // namespace nesk::studio
