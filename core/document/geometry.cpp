#include "core/document/geometry.h"

#include <algorithm>
#include <cmath>

#include "core/document/numeric.h"

namespace nesk::core {

void blend_pixel(std::uint8_t* pixel, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  if (a == 0) return;
  if (a == 255) {
    pixel[0] = r, pixel[1] = g, pixel[2] = b, pixel[3] = 255;
    return;
  }
  const float fa = a / 255.0f;
  const float fb = pixel[3] / 255.0f;
  // Result alpha as fa + fb(1 - fa), taken in 0..255 units: an opaque destination gives exactly
  // 255, so anti-aliased edges over an opaque picture stay opaque.
  const float alpha255 = static_cast<float>(a) + static_cast<float>(pixel[3] * (255 - a)) / 255.0f;
  const float out_a = alpha255 / 255.0f;
  if (out_a == 0.0f) return;
  const std::uint8_t source[3] = {r, g, b};
  for (int c = 0; c < 3; ++c) {
    const float value = (source[c] / 255.0f * fa + pixel[c] / 255.0f * fb * (1.0f - fa)) / out_a * 255.0f;
    pixel[c] = static_cast<std::uint8_t>(value >= 255.0f ? 255.0f : value);
  }
  pixel[3] = static_cast<std::uint8_t>(alpha255);
}

float distance(float x0, float y0, float x1, float y1) { return std::hypot(x0 - x1, y0 - y1); }

IntRect rect_from_corners(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  return {x0, y0, narrow_u32_saturating(std::int64_t{x1} - x0), narrow_u32_saturating(std::int64_t{y1} - y0)};
}

IntRect rect_from_points(float x0, float y0, float x1, float y1) {
  const std::int32_t left = to_i32_saturating(std::floor(min_ignoring_nan(x0, x1)));
  const std::int32_t top = to_i32_saturating(std::floor(min_ignoring_nan(y0, y1)));
  const std::int32_t right = to_i32_saturating(std::ceil(max_ignoring_nan(x0, x1)));
  const std::int32_t bottom = to_i32_saturating(std::ceil(max_ignoring_nan(y0, y1)));
  return rect_from_corners(left, top, right, bottom);
}

IntRect intersect_rect(IntRect a, IntRect b) {
  const std::int32_t x = std::max(a.x, b.x);
  const std::int32_t y = std::max(a.y, b.y);
  return {x, y, narrow_u32_saturating(std::min(rect_right(a), rect_right(b)) - x),
          narrow_u32_saturating(std::min(rect_bottom(a), rect_bottom(b)) - y)};
}

IntRect union_rect(IntRect a, IntRect b) {
  if (rect_is_empty(a)) return b;
  if (rect_is_empty(b)) return a;
  const std::int32_t x = std::min(a.x, b.x);
  const std::int32_t y = std::min(a.y, b.y);
  return {x, y, narrow_u32_saturating(std::max(rect_right(a), rect_right(b)) - x),
          narrow_u32_saturating(std::max(rect_bottom(a), rect_bottom(b)) - y)};
}

bool rect_contains(IntRect r, float x, float y) {
  // Written as "inside" so that a NaN coordinate fails the test instead of slipping past it.
  return x >= static_cast<float>(r.x) && y >= static_cast<float>(r.y) && x < static_cast<float>(rect_right(r)) &&
         y < static_cast<float>(rect_bottom(r));
}

IntRect inflate_rect(IntRect r, std::int32_t n) {
  return {narrow_i32_saturating(std::int64_t{r.x} - n), narrow_i32_saturating(std::int64_t{r.y} - n),
          narrow_u32_saturating(std::int64_t{r.width} + 2 * std::int64_t{n}),
          narrow_u32_saturating(std::int64_t{r.height} + 2 * std::int64_t{n})};
}

Point clamp_point(IntRect bounds, float x, float y) {
  // The NaN-ignoring max replaces a NaN by the near edge, so the result is always inside.
  const float left = static_cast<float>(bounds.x);
  const float top = static_cast<float>(bounds.y);
  const float right = static_cast<float>(rect_right(bounds));
  const float bottom = static_cast<float>(rect_bottom(bounds));
  return {min_ignoring_nan(max_ignoring_nan(x, left), right), min_ignoring_nan(max_ignoring_nan(y, top), bottom)};
}

namespace {

// Moves extent e from the start along both axes toward the end point, limited by the room the
// bounds leave in each chosen direction, so both legs stay equal.
Point extend_within(IntRect bounds, float sx, float sy, float dx, float dy, float e) {
  const float left = static_cast<float>(bounds.x);
  const float top = static_cast<float>(bounds.y);
  const float right = static_cast<float>(rect_right(bounds));
  const float bottom = static_cast<float>(rect_bottom(bounds));
  // With no horizontal movement, a start on the right edge has room only to the left.
  const bool leftward = dx < 0.0f || (dx == 0.0f && sx == right);
  const bool upward = dy < 0.0f || (dy == 0.0f && sy == bottom);
  const float room_x = leftward ? sx - left : right - sx;
  const float room_y = upward ? sy - top : bottom - sy;
  e = min_ignoring_nan(e, room_x);
  e = min_ignoring_nan(e, room_y);
  e = max_ignoring_nan(e, 0.0f);
  return {leftward ? sx - e : sx + e, upward ? sy - e : sy + e};
}

// The 32-bit float nearest tan 22.5 degrees.
constexpr float TAN_22_5 = 0.41421354f;

}  // namespace

Point constrain_square(IntRect bounds, float sx, float sy, float cx, float cy) {
  const float dx = cx - sx;
  const float dy = cy - sy;
  const float e = round_half_away(max_ignoring_nan(std::fabs(dx), std::fabs(dy)));
  return extend_within(bounds, sx, sy, dx, dy, e);
}

Point snap_45(IntRect bounds, float sx, float sy, float ex, float ey) {
  const float dx = ex - sx;
  const float dy = ey - sy;
  if (TAN_22_5 * std::fabs(dx) >= std::fabs(dy)) return clamp_point(bounds, ex, sy);
  if (TAN_22_5 * std::fabs(dy) >= std::fabs(dx)) return clamp_point(bounds, sx, ey);
  return extend_within(bounds, sx, sy, dx, dy, (std::fabs(dx) + std::fabs(dy)) * 0.5f);
}

}  // namespace nesk::core
