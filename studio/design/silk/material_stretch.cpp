/*
 * Scales the built-in material picture to a requested pixel size with bilinear filtering, and
 * caches the one most recent result. stretched_material calls resize_bilinear on silk_material()'s
 * pixels only when the requested size differs from the kept one. Each new bitmap gets a fresh id
 * from ui::new_image_id, so a renderer can tell a resized picture from the previous one. The cache
 * is a function-local static shared by every caller.
 */
#include "studio/design/silk/material_stretch.h"

#include <algorithm>
#include <cmath>

#include "studio/design/silk/embedded_images.h"
#include "ui/image/pixel_image.h"

namespace nesk::studio::design {

core::Bitmap resize_bilinear(const core::Bitmap& source, std::uint32_t width, std::uint32_t height) {
  core::Bitmap out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  // An empty source leaves the output zero-filled instead of dividing by zero or reading pixels
  // below.
  if (source.width == 0 || source.height == 0) return out;
  // Source pixels per output pixel; for example, 100 wide resized to 50 wide gives sx = 2.
  const float sx = static_cast<float>(source.width) / static_cast<float>(width);
  const float sy = static_cast<float>(source.height) / static_cast<float>(height);
  const auto at = [&](std::uint32_t x, std::uint32_t y, int c) {
    return static_cast<float>(source.pixels[(static_cast<std::size_t>(y) * source.width + x) * 4 + c]);
  };
  for (std::uint32_t y = 0; y < height; ++y) {
    // Maps the output pixel's centre into source coordinates and clamps it to the edge; with sy =
    // 2, row 0 maps to 0.5, which blends source rows 0 and 1 equally.
    const float fy = std::clamp((static_cast<float>(y) + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(source.height - 1));
    const auto y0 = static_cast<std::uint32_t>(fy);
    // On the last row the second sample repeats the first, so no read goes past the edge.
    const std::uint32_t y1 = std::min(y0 + 1, source.height - 1);
    const float ty = fy - static_cast<float>(y0);
    for (std::uint32_t x = 0; x < width; ++x) {
      const float fx = std::clamp((static_cast<float>(x) + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(source.width - 1));
      const auto x0 = static_cast<std::uint32_t>(fx);
      const std::uint32_t x1 = std::min(x0 + 1, source.width - 1);
      const float tx = fx - static_cast<float>(x0);
      for (int c = 0; c < 4; ++c) {
        const float top = at(x0, y0, c) * (1 - tx) + at(x1, y0, c) * tx;
        const float bottom = at(x0, y1, c) * (1 - tx) + at(x1, y1, c) * tx;
        // Each channel, alpha included, is blended on its own without premultiplying and rounded
        // to the nearest byte.
        out.pixels[(static_cast<std::size_t>(y) * width + x) * 4 + c] =
            static_cast<std::uint8_t>(std::lround(top * (1 - ty) + bottom * ty));
      }
    }
  }
  return out;
}

StretchedMaterial stretched_material(std::uint32_t width, std::uint32_t height) {
  static StretchedMaterial kept;
  if (!kept.pixels || kept.pixels->width != width || kept.pixels->height != height) {
    kept = {std::make_shared<const core::Bitmap>(resize_bilinear(silk_material()->pixels, width, height)),
            ui::new_image_id()};
  }
  return kept;
}

}  // namespace nesk::studio::design
