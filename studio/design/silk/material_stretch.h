#pragma once

#include <cstdint>
#include <memory>

#include "core/document/geometry.h"

namespace nesk::studio::design {

// The built-in material picture resized to width × height device pixels, under an image id of
// its own. The last size asked for is kept, so a steady layout resizes once. UI thread only.
struct StretchedMaterial {
  std::shared_ptr<const core::Bitmap> pixels;
  std::uint64_t id = 0;
};
StretchedMaterial stretched_material(std::uint32_t width, std::uint32_t height);

// Bilinear resize of straight RGBA pixels.
core::Bitmap resize_bilinear(const core::Bitmap& source, std::uint32_t width, std::uint32_t height);

}  // namespace nesk::studio::design
