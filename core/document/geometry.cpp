#include "core/document/geometry.h"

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

}  // namespace nesk::core
