#pragma once

#include <cstdint>

#include "core/document/geometry.h"

namespace nesk::core {

// Replaces every block of the grid anchored at (anchor_x, anchor_y) with its average colour,
// alpha included, inside `target` only. The canvas holds the image pixels of `canvas_rect`;
// target lies inside it. A block cut by the target is averaged over its visible part.
void pixelate(Bitmap& canvas, const IntRect& canvas_rect, const IntRect& target, std::int32_t anchor_x,
              std::int32_t anchor_y, std::int32_t block);

}  // namespace nesk::core
