#pragma once

#include <compare>
#include <cstdint>

#include "core/document/geometry.h"
#include "ui/base/color.h"

namespace nesk::ui {


// A shadow's shape in device pixels: the rounded rectangle casting it, its blur (the CSS blur
// radius, twice the standard deviation) and its spread (how far it grows before blurring).
struct ShadowShape {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  float radius = 0;
  float blur = 0;
  float spread = 0;

  auto operator<=>(const ShadowShape&) const = default;
};

// The blurred coverage of a shadow: white pixels whose alpha is the shadow's density, so one
// mask serves every colour. The image extends past the casting rectangle by `margin` on every
// side: draw it at the rectangle's top left (plus the shadow's offset) minus `margin`.
struct ShadowMask {
  core::Bitmap image;
  std::int32_t margin = 0;
};

// Blurred with the core's three-pass box blur, the one the document uses.
ShadowMask make_shadow_mask(const ShadowShape& shape);

// The mask in one colour, straight alpha: the colour's alpha times the mask's.
core::Bitmap tint_shadow(const ShadowMask& mask, const Rgba& color);

}  // namespace nesk::ui
