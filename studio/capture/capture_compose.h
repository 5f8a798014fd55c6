#pragma once

#include <cstdint>

#include "core/document/geometry.h"

namespace nesk::studio {

// Copies `frame` into `picture` with its top-left corner at (x, y), replacing the pixels there
// (no blending) and dropping whatever falls outside the picture.
void place_frame(core::Bitmap& picture, const core::Bitmap& frame, std::int64_t x, std::int64_t y);

}  // namespace nesk::studio
