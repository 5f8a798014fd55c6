#pragma once

#include <array>
#include <cstdint>

#include "core/document/geometry.h"
#include "ui/base/color.h"

namespace nesk::ui {

// What a capsule asks of the glass primitive, lengths in logical pixels. Only the tint and the
// blur shape the CPU glass; the optical and lighting values that follow are taken so callers
// hand over the full set, but they change nothing here.
struct GlassParams {
  Rgba tint;
  float blur_radius = 0;
  std::array<float, 9> optics{};

  bool operator==(const GlassParams&) const = default;
};

// The glass as it is drawn, in device pixels: everything its pixels depend on.
struct GlassLook {
  Rgba tint;
  float blur_radius = 0;  // twice the standard deviation, as for shadows
  float corner_radius = 0;

  bool operator==(const GlassLook&) const = default;
};

// The parameters and a logical corner radius at a window's scale.
GlassLook glass_look(const GlassParams& params, float corner_radius, float scale);

// How many device pixels of backdrop past each side of the glass the blur reads from. A
// backdrop given with that margin blurs real content in at the edges instead of repeating them.
std::uint32_t glass_margin(const GlassLook& look);

// The glass over its backdrop, straight alpha: the backdrop blurred with the core's blur, the
// tint laid over it, then clipped to the rounded rectangle with anti-aliased corners. The
// backdrop holds what lies under the glass, in device pixels, grown by `margin` on every side;
// the result is the glass's own size. Same input, same pixels.
core::Bitmap make_glass(const core::Bitmap& backdrop, std::uint32_t margin, const GlassLook& look);

}  // namespace nesk::ui
