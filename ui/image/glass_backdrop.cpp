/*
 * Copies a rectangle out of a picture row by row, clamping each source coordinate to the picture
 * so that pixels outside it repeat the nearest edge pixel.
 */
#include "ui/image/glass_backdrop.h"

#include <algorithm>
#include <cstring>

namespace nesk::ui {

core::Bitmap cut_backdrop(const core::Bitmap& picture, const core::IntRect& area) {
  // The output starts zeroed, which is exactly what an empty picture returns.
  core::Bitmap out{area.width, area.height, std::vector<std::uint8_t>(std::size_t{area.width} * area.height * 4, 0)};
  if (picture.width == 0 || picture.height == 0) return out;
  const std::int64_t last_x = picture.width - 1;
  const std::int64_t last_y = picture.height - 1;
  // Columns [inside_begin, inside_end) of the area lie in the picture: one copy per row, the
  // edge pixels repeated either side.
  const std::int64_t inside_begin = std::clamp<std::int64_t>(-std::int64_t{area.x}, 0, area.width);
  // With area.x at -3, area width 10 and picture width 5, columns 0 to 2 repeat the first pixel, 3
  // to 7 copy picture columns 0 to 4, and 8 to 9 repeat the last.
  const std::int64_t inside_end =
      std::clamp<std::int64_t>(std::int64_t{picture.width} - area.x, inside_begin, area.width);
  for (std::uint32_t y = 0; y < area.height; ++y) {
    // Rows above or below the picture take its first or last row.
    const std::int64_t sy = std::clamp<std::int64_t>(std::int64_t{area.y} + y, 0, last_y);
    const std::uint8_t* row = &picture.pixels[static_cast<std::size_t>(sy) * picture.width * 4];
    std::uint8_t* dst = &out.pixels[std::size_t{y} * area.width * 4];
    for (std::int64_t x = 0; x < inside_begin; ++x) std::memcpy(dst + x * 4, row, 4);
    if (inside_end > inside_begin) {
      std::memcpy(dst + inside_begin * 4, row + (std::int64_t{area.x} + inside_begin) * 4,
                  static_cast<std::size_t>(inside_end - inside_begin) * 4);
    }
    for (std::int64_t x = inside_end; x < area.width; ++x) std::memcpy(dst + x * 4, row + last_x * 4, 4);
  }
  return out;
}

}  // namespace nesk::ui
