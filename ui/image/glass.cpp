#include "ui/image/glass.h"

#include <algorithm>
#include <cmath>

#include "core/document/blur.h"

namespace nesk::ui {
namespace {

std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Signed distance from a point to a rounded rectangle centred on the origin.
float rounded_rect_distance(float px, float py, float half_w, float half_h, float radius) {
  const float qx = std::fabs(px) - half_w + radius;
  const float qy = std::fabs(py) - half_h + radius;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float sigma_of(const GlassLook& look) { return std::max(look.blur_radius, 0.0f) / 2; }

}  // namespace

GlassLook glass_look(const GlassParams& params, float corner_radius, float scale) {
  return GlassLook{params.tint, params.blur_radius * scale, corner_radius * scale};
}

std::uint32_t glass_margin(const GlassLook& look) {
  const float sigma = sigma_of(look);
  if (!(sigma > 0)) return 0;
  // The three box passes together reach about three standard deviations.
  return static_cast<std::uint32_t>(std::ceil(3 * sigma));
}

core::Bitmap make_glass(const core::Bitmap& backdrop, std::uint32_t margin, const GlassLook& look) {
  core::Bitmap glass;
  if (backdrop.width <= 2 * margin || backdrop.height <= 2 * margin) return glass;
  core::Bitmap blurred = backdrop;
  if (const float sigma = sigma_of(look); sigma > 0) core::gaussian_blur(blurred, sigma);

  glass.width = backdrop.width - 2 * margin;
  glass.height = backdrop.height - 2 * margin;
  glass.pixels.resize(std::size_t{glass.width} * glass.height * 4);
  const std::uint8_t tr = to_byte(look.tint.r);
  const std::uint8_t tg = to_byte(look.tint.g);
  const std::uint8_t tb = to_byte(look.tint.b);
  const std::uint8_t ta = to_byte(look.tint.a);
  const float half_w = glass.width / 2.0f;
  const float half_h = glass.height / 2.0f;
  const float radius = std::clamp(look.corner_radius, 0.0f, std::min(half_w, half_h));
  for (std::uint32_t y = 0; y < glass.height; ++y) {
    const std::uint8_t* in = &blurred.pixels[(std::size_t{y + margin} * blurred.width + margin) * 4];
    std::uint8_t* out = &glass.pixels[std::size_t{y} * glass.width * 4];
    for (std::uint32_t x = 0; x < glass.width; ++x, in += 4, out += 4) {
      std::copy(in, in + 4, out);
      core::blend_pixel(out, tr, tg, tb, ta);
      // Pixel-centre distance gives a one-pixel ramp: enough to smooth the corners.
      const float d = rounded_rect_distance(x + 0.5f - half_w, y + 0.5f - half_h, half_w, half_h, radius);
      if (d > -0.5f) out[3] = static_cast<std::uint8_t>(std::lround(out[3] * std::clamp(0.5f - d, 0.0f, 1.0f)));
    }
  }
  return glass;
}

}  // namespace nesk::ui
