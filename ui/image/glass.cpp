/*
 * Scales glass parameters to device pixels, derives how much backdrop beyond each side the blur
 * reads, and makes finished glass by blurring the grown backdrop, then tinting and rounding its
 * inner area.
 */
#include "ui/image/glass.h"

#include <algorithm>
#include <cmath>

#include "core/document/blur.h"
#include "ui/image/glass_finish.h"

namespace nesk::ui {
namespace {

// The radius is twice the standard deviation, so halving gives sigma; a negative radius counts as
// no blur.
float sigma_of(const GlassLook& look) { return std::max(look.blur_radius, 0.0f) / 2; }

}  // namespace

GlassLook glass_look(const GlassParams& params, float corner_radius, float scale) {
  return GlassLook{params.tint, params.blur_radius * scale, corner_radius * scale};
}

std::uint32_t glass_margin(const GlassLook& look) {
  const float sigma = sigma_of(look);
  // The negated test also treats a NaN sigma as no blur; a radius of 10 gives sigma 5 and a margin
  // of 15.
  if (!(sigma > 0)) return 0;
  // The three box passes together reach about three standard deviations.
  return static_cast<std::uint32_t>(std::ceil(3 * sigma));
}

core::Bitmap make_glass(const core::Bitmap& backdrop, std::uint32_t margin, const GlassLook& look) {
  // A backdrop no wider or taller than both margins leaves no glass, so an empty bitmap comes
  // back.
  if (backdrop.width <= 2 * margin || backdrop.height <= 2 * margin) return {};
  core::Bitmap blurred = backdrop;
  if (const float sigma = sigma_of(look); sigma > 0) core::gaussian_blur(blurred, sigma);

  const core::IntRect area{static_cast<std::int32_t>(margin), static_cast<std::int32_t>(margin),
                           backdrop.width - 2 * margin, backdrop.height - 2 * margin};
  const GlassTint tint = glass_tint(look.tint);
  return finish_glass(blurred, area, &tint,
                      glass_corner(glass_corner_radius(look.corner_radius, area.width, area.height)));
}

}  // namespace nesk::ui
