/*
 * Renders a shadow's coverage once as an antialiased rounded rectangle on a white bitmap, grown by
 * the spread and padded by a margin wide enough for the blur, then blurs it. tint_shadow copies
 * that mask into one colour by replacing the RGB and scaling the alpha, so one mask can be tinted
 * many times.
 */
#include "ui/image/shadow_mask.h"

#include <algorithm>
#include <cmath>

#include "core/document/blur.h"

namespace nesk::ui {
namespace {

// Signed distance from the pixel centre to a rounded rectangle centred on the origin.
float rounded_rect_distance(float px, float py, float half_w, float half_h, float radius) {
  // Folds the point into the first quadrant and measures from the corner circle's centre. For
  // example, with half sizes 10 by 5, radius 2 and point (12, 0), q is (4, -3), the outside part
  // is 4 and the inside part 0, so the distance is 4 - 2 = 2: two pixels past the right edge.
  const float qx = std::fabs(px) - half_w + radius;
  const float qy = std::fabs(py) - half_h + radius;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

ShadowMask make_shadow_mask(const ShadowShape& shape) {
  const float sigma = std::max(shape.blur, 0.0f) / 2;
  const float spread = shape.spread;
  // The blur reaches about three standard deviations; past that the shadow is invisible.
  const auto reach = static_cast<std::int32_t>(std::ceil(std::max(spread, 0.0f) + 3 * sigma)) + 1;
  ShadowMask mask;
  // For example, blur 8 and spread 2 give sigma 4 and reach ceil(2 + 12) + 1 = 15, so the image is
  // 30 pixels wider and taller than the shape, which stays centred in it.
  mask.margin = reach;
  core::Bitmap& image = mask.image;
  image.width = shape.width + 2 * static_cast<std::uint32_t>(reach);
  image.height = shape.height + 2 * static_cast<std::uint32_t>(reach);
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);

  // A negative spread shrinks the rectangle, down to nothing. The radius grows with the spread but
  // never past half the shorter side.
  const float half_w = std::max(shape.width / 2.0f + spread, 0.0f);
  const float half_h = std::max(shape.height / 2.0f + spread, 0.0f);
  const float radius = std::clamp(shape.radius + spread, 0.0f, std::min(half_w, half_h));
  const float cx = image.width / 2.0f;
  const float cy = image.height / 2.0f;
  for (std::uint32_t y = 0; y < image.height; ++y) {
    for (std::uint32_t x = 0; x < image.width; ++x) {
      const float d = rounded_rect_distance(x + 0.5f - cx, y + 0.5f - cy, half_w, half_h, radius);
      std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
      // White everywhere, so blurring never darkens the colour, only the alpha.
      p[0] = p[1] = p[2] = 255;
      // One pixel of ramp across the edge: a distance of -0.5 or less is fully covered, 0.5 or
      // more is empty, and a pixel centred on the edge gets 128.
      p[3] = to_byte(0.5f - d);
    }
  }
  // Zero blur leaves only the one-pixel antialiased edge.
  if (sigma > 0) core::gaussian_blur(image, sigma);
  return mask;
}

core::Bitmap tint_shadow(const ShadowMask& mask, const Rgba& color) {
  core::Bitmap out = mask.image;
  const std::uint8_t r = to_byte(color.r);
  const std::uint8_t g = to_byte(color.g);
  const std::uint8_t b = to_byte(color.b);
  for (std::size_t i = 0; i < out.pixels.size(); i += 4) {
    out.pixels[i] = r;
    out.pixels[i + 1] = g;
    out.pixels[i + 2] = b;
    // For example, mask alpha 128 with colour alpha 0.5 gives 64.
    out.pixels[i + 3] = to_byte(out.pixels[i + 3] / 255.0f * color.a);
  }
  return out;
}

}  // namespace nesk::ui
