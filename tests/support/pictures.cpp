/*
 * Makes test pictures from their size alone, so equal sizes always give equal bytes.
 */
#include "support/pictures.h"

namespace nesk::testing {

core::Bitmap noisy_picture(std::uint32_t width, std::uint32_t height) {
  core::Bitmap bitmap{width, height, std::vector<std::uint8_t>(size_t{width} * height * 4)};
  // Seeded from the size; each byte then steps a linear congruential generator and keeps its top
  // eight bits.
  std::uint32_t state = 12345 + width * 31 + height;
  for (std::uint8_t& byte : bitmap.pixels) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  return bitmap;
}

core::Bitmap smooth_picture(std::uint32_t width, std::uint32_t height) {
  core::Bitmap bitmap{width, height, std::vector<std::uint8_t>(size_t{width} * height * 4)};
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint8_t* p = &bitmap.pixels[(size_t{y} * width + x) * 4];
      // Channels wrap modulo 256: x = 100 gives red 40 + 300 = 340, stored as 84.
      p[0] = static_cast<std::uint8_t>(40 + x * 3);
      p[1] = static_cast<std::uint8_t>(200 - y * 2);
      p[2] = static_cast<std::uint8_t>(90 + (x + y));
      p[3] = 255;
    }
  }
  return bitmap;
}

}  // namespace nesk::testing
