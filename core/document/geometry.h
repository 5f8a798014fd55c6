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

// Edges in 64 bits: x + width may lie past the 32-bit range.
constexpr std::int64_t rect_right(IntRect r) { return std::int64_t{r.x} + r.width; }
constexpr std::int64_t rect_bottom(IntRect r) { return std::int64_t{r.y} + r.height; }
constexpr bool rect_is_empty(IntRect r) { return r.width == 0 || r.height == 0; }

// Whether the rectangle holds the point, edges half-open. A NaN coordinate is never inside.
bool rect_contains(IntRect r, float x, float y);

// Length of (x0, y0)-(x1, y1); does not overflow for large coordinates.
float distance(float x0, float y0, float x1, float y1);

// Origin (x0, y0) always; a second corner left of or above the first gives an empty rectangle.
IntRect rect_from_corners(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);

// Every pixel the two points touch, in either order: floor of the minima, ceiling of the maxima.
IntRect rect_from_points(float x0, float y0, float x1, float y1);

// Disjoint rectangles give an empty rectangle at the larger of the two origins.
IntRect intersect_rect(IntRect a, IntRect b);

// Bounding box; an empty operand contributes nothing (the other is returned exactly).
IntRect union_rect(IntRect a, IntRect b);

// Grows every side by n; a negative n shrinks, never below an empty extent.
IntRect inflate_rect(IntRect r, std::int32_t n);

// The point moved into bounds; the right and bottom edges themselves are allowed.
// A NaN coordinate lands on the left or top edge: a NaN never reaches pixel coordinates.
Point clamp_point(IntRect bounds, float x, float y);

// End of a square drawn from start toward current, shrunk rather than leave bounds.
Point constrain_square(IntRect bounds, float sx, float sy, float cx, float cy);

// End snapped to the nearest multiple of 45 degrees around start, kept inside bounds.
// An exact tie at 22.5 degrees, and end == start, snap horizontally.
Point snap_45(IntRect bounds, float sx, float sy, float ex, float ey);

}  // namespace nesk::core
