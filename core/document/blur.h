#pragma once

#include <array>

#include "core/document/geometry.h"

namespace nesk::core {

// The widths of the three box passes that approximate a Gaussian of this standard deviation.
std::array<int, 3> box_blur_widths(float sigma);

// Approximate Gaussian blur in place: three box passes, each horizontal then vertical, over all
// four channels, edge pixels repeated, every pass rounded to whole 8-bit values.
void gaussian_blur(Bitmap& image, float sigma);

}  // namespace nesk::core
