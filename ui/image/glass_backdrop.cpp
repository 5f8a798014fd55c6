#include "ui/image/glass_backdrop.h"

#include <algorithm>
#include <cstring>

namespace nesk::ui {

core::Bitmap cut_backdrop(const core::Bitmap& picture, const core::IntRect& area) {
  core::Bitmap out{area.width, area.height, std::vector<std::uint8_t>(std::size_t{area.width} * area.height * 4, 0)};
  if (picture.width == 0 || picture.height == 0) return out;
  const std::int64_t last_x = picture.width - 1;
  const std::int64_t last_y = picture.height - 1;
  for (std::uint32_t y = 0; y < area.height; ++y) {
    const std::int64_t sy = std::clamp<std::int64_t>(std::int64_t{area.y} + y, 0, last_y);
    const std::uint8_t* row = &picture.pixels[static_cast<std::size_t>(sy) * picture.width * 4];
    std::uint8_t* dst = &out.pixels[std::size_t{y} * area.width * 4];
    for (std::uint32_t x = 0; x < area.width; ++x) {
      const std::int64_t sx = std::clamp<std::int64_t>(std::int64_t{area.x} + x, 0, last_x);
      std::memcpy(dst + std::size_t{x} * 4, row + static_cast<std::size_t>(sx) * 4, 4);
    }
  }
  return out;
}

}  // namespace nesk::ui
