#pragma once

#include <cstdint>
#include <vector>

namespace nesk::core {

// An integer rectangle in image pixels, half-open: x <= px < x + width, y <= py < y + height.
// Empty when width or height is 0; x and y are kept as computed.
struct IntRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  bool operator==(const IntRect&) const = default;
};

// A point in image pixels; the pixel (px, py) spans px <= x < px + 1.
struct Point {
  float x = 0;
  float y = 0;

  bool operator==(const Point&) const = default;
};

// An 8-bit straight-alpha RGBA raster, rows top to bottom, stride width * 4.
struct Bitmap {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;

  bool operator==(const Bitmap&) const = default;
};

// Straight-alpha "over" of the colour (r, g, b, a) onto one RGBA pixel, in place.
void blend_pixel(std::uint8_t* pixel, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

}  // namespace nesk::core
