#pragma once

#include <cstdint>

#include "core/document/geometry.h"

namespace nesk::testing {

// Deterministic pseudo-random RGBA pixels, alpha included.
core::Bitmap noisy_picture(std::uint32_t width, std::uint32_t height);
// Opaque gradients, the kind of content lossy coding keeps well.
core::Bitmap smooth_picture(std::uint32_t width, std::uint32_t height);

}  // namespace nesk::testing
