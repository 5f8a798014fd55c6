#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/document/geometry.h"
#include "ui/base/color.h"

namespace nesk::ui {

// A glass tint worked out once: the colour in bytes and, for opaque pixels, what laying it over
// each channel value gives. Laying it over a pixel equals core::blend_pixel with the bytes.
struct GlassTint {
  Rgba color;
  std::array<std::uint8_t, 4> bytes{};
  std::array<std::array<std::uint8_t, 256>, 3> opaque{};
};

GlassTint glass_tint(const Rgba& color);

// The tint laid over every pixel of a picture.
core::Bitmap tint_glass(const core::Bitmap& picture, const GlassTint& tint);

// The anti-aliased coverage of a rounded corner of this radius (already no more than half the
// glass's short side), the same for all four corners: `size` pixels square, counted from the
// corner inwards. Pixels outside it keep their alpha.
struct GlassCorner {
  float radius = 0;
  std::uint32_t size = 0;
  // Per pixel, row by row: the factor the alpha is multiplied by, or a negative value where
  // the pixel keeps its alpha.
  std::vector<float> cover;
  // Per pixel, the alpha an opaque pixel ends with.
  std::vector<std::uint8_t> opaque;
  // Per row, how many pixels from the corner on may change.
  std::vector<std::uint32_t> reach;
};

GlassCorner glass_corner(float radius);

// The radius a glass of this size rounds its corners by: the asked one kept within half the
// short side.
float glass_corner_radius(float corner_radius, std::uint32_t width, std::uint32_t height);

// The glass over `area` of a blurred backdrop (inside it): the pixels copied, the tint laid
// over (none when null: the backdrop is tinted already), the corners rounded by `corner`. A
// corner wider than half the area's short side is worked out afresh within it;
// glass_corner_radius gives the radius that needs no such work. `storage` is memory to reuse
// for the pixels.
core::Bitmap finish_glass(const core::Bitmap& blurred, const core::IntRect& area, const GlassTint* tint,
                          const GlassCorner& corner, std::vector<std::uint8_t> storage = {});

}  // namespace nesk::ui
