#pragma once

#include <array>
#include <cstdint>

#include "core/document/geometry.h"

namespace nesk::core {

// The standard deviation a blur annotation of this size uses: the size kept within 1 to 40
// (a NaN size gives 40, the rule every blur follows).
float blur_sigma(float size);

// How far the pixels of a blur or pixelation annotation of this size may depend on pixels
// around them: ⌈4σ⌉ + 2 with σ = blur_sigma(size). It covers the three box passes of the blur
// and every pixelation block (at most 96 pixels).
std::int32_t blur_margin(float size);

// The widths of the three box passes that approximate a Gaussian of this standard deviation.
std::array<int, 3> box_blur_widths(float sigma);

// Approximate Gaussian blur in place: three box passes, each horizontal then vertical, over all
// four channels, edge pixels repeated, every pass rounded to whole 8-bit values. sigma is kept
// within 1 to 40.
void gaussian_blur(Bitmap& image, float sigma);

// The same blur applied to `area` of `image` as if that area were a picture of its own (its
// edge pixels repeat beyond it), but only the pixels of `needed` (inside area) are computed
// and written; the rest of the image is left alone. Each pass works only on the band that
// the passes after it read. Holds no state between calls apart from reused scratch memory.
void gaussian_blur_area(Bitmap& image, IntRect area, IntRect needed, float sigma);

}  // namespace nesk::core
