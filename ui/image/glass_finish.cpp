#include "ui/image/glass_finish.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nesk::ui {
namespace {

std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Signed distance from the centre of pixel (i, j), counted from a corner inwards, to a rounded
// rectangle's edge. Written as the distance to the whole rectangle from its centre reduces to
// for any size: |centre offset| - half size is exactly -(i + 0.5) in floats.
float corner_distance(std::uint32_t i, std::uint32_t j, float radius) {
  const float qx = radius - (static_cast<float>(i) + 0.5f);
  const float qy = radius - (static_cast<float>(j) + 0.5f);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Same expression as a per-pixel distance test, so the same bytes.
std::uint8_t covered(std::uint8_t alpha, float cover) {
  return static_cast<std::uint8_t>(std::lround(alpha * cover));
}

void tint_pixels(const GlassTint* tint, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count) {
  if (tint == nullptr || tint->bytes[3] == 0) {
    std::memcpy(out, in, std::size_t{count} * 4);
    return;
  }
  const auto& [tr, tg, tb, ta] = tint->bytes;
  const auto& lut = tint->opaque;
  for (std::uint32_t x = 0; x < count; ++x, in += 4, out += 4) {
    if (in[3] == 255) {
      const std::uint32_t value = std::uint32_t{lut[0][in[0]]} | std::uint32_t{lut[1][in[1]]} << 8 |
                                  std::uint32_t{lut[2][in[2]]} << 16 | 0xFF000000u;
      std::memcpy(out, &value, 4);
    } else {
      std::memcpy(out, in, 4);
      core::blend_pixel(out, tr, tg, tb, ta);
    }
  }
}

// Rounds one corner row: `count` pixels `step` bytes apart, from the corner inwards.
void round_row(const GlassCorner& corner, std::uint32_t j, std::uint32_t count, std::uint8_t* pixel,
               std::ptrdiff_t step) {
  const std::size_t row = std::size_t{j} * corner.size;
  const float* cover = &corner.cover[row];
  const std::uint8_t* opaque = &corner.opaque[row];
  for (std::uint32_t i = 0; i < count; ++i, pixel += step) {
    if (cover[i] < 0) continue;
    pixel[3] = pixel[3] == 255 ? opaque[i] : covered(pixel[3], cover[i]);
  }
}

}  // namespace

GlassTint glass_tint(const Rgba& color) {
  GlassTint tint{color, {to_byte(color.r), to_byte(color.g), to_byte(color.b), to_byte(color.a)}, {}};
  for (int v = 0; v < 256; ++v) {
    std::uint8_t pixel[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
                             255};
    core::blend_pixel(pixel, tint.bytes[0], tint.bytes[1], tint.bytes[2], tint.bytes[3]);
    for (int c = 0; c < 3; ++c) tint.opaque[c][v] = pixel[c];
  }
  return tint;
}

core::Bitmap tint_glass(const core::Bitmap& picture, const GlassTint& tint) {
  core::Bitmap out{picture.width, picture.height, std::vector<std::uint8_t>(picture.pixels.size())};
  const std::size_t stride = std::size_t{picture.width} * 4;
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    tint_pixels(&tint, &picture.pixels[y * stride], &out.pixels[y * stride], picture.width);
  }
  return out;
}

GlassCorner glass_corner(float radius) {
  GlassCorner corner{radius, 0, {}, {}, {}};
  if (!(radius > 0)) return corner;
  // Past ceil(radius) + 1 pixels from a corner along either axis the distance is at least half
  // a pixel inside, where the alpha stays.
  const std::uint32_t size = static_cast<std::uint32_t>(std::ceil(radius)) + 1;
  corner.size = size;
  corner.cover.resize(std::size_t{size} * size);
  corner.opaque.resize(std::size_t{size} * size);
  corner.reach.resize(size);
  for (std::uint32_t j = 0; j < size; ++j) {
    for (std::uint32_t i = 0; i < size; ++i) {
      const float d = corner_distance(i, j, radius);
      // A one-pixel ramp around the edge.
      const float cover = d > -0.5f ? std::clamp(0.5f - d, 0.0f, 1.0f) : -1.0f;
      corner.cover[std::size_t{j} * size + i] = cover;
      corner.opaque[std::size_t{j} * size + i] = cover < 0 ? 255 : covered(255, cover);
      if (cover >= 0) corner.reach[j] = i + 1;
    }
  }
  return corner;
}

float glass_corner_radius(float corner_radius, std::uint32_t width, std::uint32_t height) {
  return std::clamp(corner_radius, 0.0f, std::min(width / 2.0f, height / 2.0f));
}

core::Bitmap finish_glass(const core::Bitmap& blurred, const core::IntRect& area, const GlassTint* tint,
                          const GlassCorner& corner, std::vector<std::uint8_t> storage) {
  if (rect_is_empty(area) || area.x < 0 || area.y < 0 || rect_right(area) > blurred.width ||
      rect_bottom(area) > blurred.height) {
    return core::Bitmap{};
  }
  const float radius = glass_corner_radius(corner.radius, area.width, area.height);
  GlassCorner own;
  const GlassCorner& rounding = radius == corner.radius ? corner : (own = glass_corner(radius));

  core::Bitmap glass{area.width, area.height, std::move(storage)};
  const std::size_t bytes = std::size_t{area.width} * area.height * 4;
  // Room to grow: a glass that widens every frame then reuses its memory.
  if (glass.pixels.capacity() < bytes) glass.pixels.reserve(bytes + bytes / 4);
  glass.pixels.resize(bytes);
  const std::size_t stride = std::size_t{area.width} * 4;
  for (std::uint32_t y = 0; y < area.height; ++y) {
    tint_pixels(tint, &blurred.pixels[(std::size_t{area.y + y} * blurred.width + area.x) * 4],
                &glass.pixels[y * stride], area.width);
  }
  // The corners mirror each other; where they overlap (a glass narrower than two corners) each
  // pixel belongs to the nearer one.
  const std::uint32_t rows = std::min(rounding.size, (area.height + 1) / 2);
  for (std::uint32_t j = 0; j < rows; ++j) {
    const std::uint32_t left = std::min(rounding.reach[j], (area.width + 1) / 2);
    const std::uint32_t right = std::min(rounding.reach[j], area.width / 2);
    const std::uint32_t top = j, bottom = area.height - 1 - j;
    for (const std::uint32_t y : {top, bottom}) {
      std::uint8_t* row = &glass.pixels[y * stride];
      round_row(rounding, j, left, row, 4);
      round_row(rounding, j, right, row + stride - 4, -4);
      if (bottom == top) break;
    }
  }
  return glass;
}

}  // namespace nesk::ui
