#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/document/geometry.h"
#include "core/document/path.h"

namespace nesk::core {

// A solid colour with its own opacity.
struct Paint {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;
};

// Fills `outline` (image coordinates, every contour taken as closed) with the non-zero rule into
// `premultiplied`, the premultiplied RGBA raster of the image pixels of `target` (stride
// target.width * 4), blending source-over. A raster of another size is first replaced by a
// transparent one of the right size.
//
// Each pixel's coverage c is the exact area inside it where the outline's winding is not zero,
// counted once however many contours overlap there, and becomes bytes as
//   m = floor(min(1, |c|) * 255 + 0.5)
//   a = (paint.a * m + 127) / 255,  colour channel = (colour * a + 127) / 255
// so a fully covered pixel of an opaque paint holds exactly the colour. Over what the raster
// holds already, each byte becomes source + (destination * (255 - a) + 127) / 255. Whole-pixel
// moves of the target leave every pixel's bytes as they are: tiles agree with a whole render.
void fill_path(const Path& outline, const IntRect& target, Paint paint, std::vector<std::uint8_t>& premultiplied);

// Blends the premultiplied raster of `target` onto the straight-alpha canvas that holds the image
// pixels of `canvas_rect`, only where the two overlap: alpha 0 leaves a pixel alone, alpha 255
// sets it to the raster's colour, and any other alpha is un-premultiplied per channel as
// floor(min(255, max(0, c / (a / 255) + 0.5))) and blended with blend_pixel.
void composite_premultiplied(Bitmap& canvas, const IntRect& canvas_rect, const IntRect& target,
                             std::span<const std::uint8_t> premultiplied);

}  // namespace nesk::core
