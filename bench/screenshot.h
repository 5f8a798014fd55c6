#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/document/geometry.h"

namespace nesk::bench {

// A desktop-like picture: flat window backgrounds, rows of text-like marks, and a photo region.
inline nesk::core::Bitmap screenshot(std::uint32_t width, std::uint32_t height) {
  nesk::core::Bitmap bitmap{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4, 255)};
  std::uint32_t state = 7;
  auto random = [&] { return (state = state * 1664525u + 1013904223u) >> 8; };
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint8_t* p = &bitmap.pixels[(std::size_t{y} * width + x) * 4];
      if (x >= 2400 && y >= 300 && y < 1500) {
        // Photo: smooth colour fields with grain.
        const double u = x / 97.0, v = y / 61.0;
        const int grain = static_cast<int>(random() % 9) - 4;
        p[0] = static_cast<std::uint8_t>(128 + 90 * std::sin(u) * std::cos(v * 0.7) + grain);
        p[1] = static_cast<std::uint8_t>(120 + 80 * std::sin(u * 0.5 + v) + grain);
        p[2] = static_cast<std::uint8_t>(110 + 70 * std::cos(u * 0.3 - v * 0.4) + grain);
      } else if (y < 40) {
        p[0] = 32, p[1] = 36, p[2] = 44;  // title bar
      } else if (x < 300) {
        p[0] = 240, p[1] = 242, p[2] = 245;  // side bar
      } else if ((y % 24) < 14 && (x % 640) < 560 && (random() % 100) < 38) {
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(20 + random() % 60);  // text strokes
      }
    }
  }
  return bitmap;
}

// Pseudo-random red over horizontal and vertical ramps, opaque: no two neighbours alike, so
// nothing a renderer does can take a short cut through it.
inline nesk::core::Bitmap noisy_desktop(std::uint32_t width, std::uint32_t height, std::uint32_t seed) {
  nesk::core::Bitmap bitmap{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
  std::uint32_t state = seed;
  for (std::size_t i = 0; i < bitmap.pixels.size(); i += 4) {
    state = state * 1664525u + 1013904223u;
    bitmap.pixels[i] = static_cast<std::uint8_t>(state >> 24);
    bitmap.pixels[i + 1] = static_cast<std::uint8_t>(i / 4 % width);
    bitmap.pixels[i + 2] = static_cast<std::uint8_t>(i / 4 / width);
    bitmap.pixels[i + 3] = 255;
  }
  return bitmap;
}

}  // namespace nesk::bench
