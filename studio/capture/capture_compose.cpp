/*
 * Copies a frame into a picture at a signed offset, clipping the overlap to the picture's bounds
 * and copying it row by row.
 */
#include "studio/capture/capture_compose.h"

#include <algorithm>
#include <cstring>

namespace nesk::studio {

void place_frame(core::Bitmap& picture, const core::Bitmap& frame, std::int64_t x, std::int64_t y) {
  const std::int64_t left = std::max<std::int64_t>(x, 0);
  const std::int64_t top = std::max<std::int64_t>(y, 0);
  const std::int64_t right = std::min<std::int64_t>(x + frame.width, picture.width);
  const std::int64_t bottom = std::min<std::int64_t>(y + frame.height, picture.height);
  // A frame wholly outside copies nothing: with x = -50 and a 40-wide frame, left = 0 and right =
  // -10, so left >= right.
  if (left >= right || top >= bottom) return;
  const auto bytes = static_cast<std::size_t>(right - left) * 4;
  for (std::int64_t row = top; row < bottom; ++row) {
    // The source column starts at left - x: with x = -10, left is 0 and the first 10 pixels of
    // each frame row are skipped. Source rows likewise start at row - y.
    const std::uint8_t* from =
        frame.pixels.data() + (static_cast<std::size_t>(row - y) * frame.width + static_cast<std::size_t>(left - x)) * 4;
    std::uint8_t* to = picture.pixels.data() + (static_cast<std::size_t>(row) * picture.width + left) * 4;
    std::memcpy(to, from, bytes);
  }
}

}  // namespace nesk::studio
