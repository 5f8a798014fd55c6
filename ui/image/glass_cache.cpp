#include "ui/image/glass_cache.h"

#include <algorithm>

namespace nesk::ui {

std::shared_ptr<const PixelImage> GlassCache::get(const GlassKey& key, const BackdropSource& backdrop) {
  ++uses_;
  for (Entry& e : entries_) {
    if (e.key == key) {
      e.last_use = uses_;
      return e.image;
    }
  }

  const std::uint32_t margin = glass_margin(key.look);
  const core::Bitmap under = backdrop(core::inflate_rect(key.rect, static_cast<std::int32_t>(margin)));
  core::Bitmap pixels;
  if (under.width == key.rect.width + 2 * margin && under.height == key.rect.height + 2 * margin) {
    pixels = make_glass(under, margin, key.look);
  } else if (under.width == key.rect.width && under.height == key.rect.height) {
    pixels = make_glass(under, 0, key.look);
  }
  auto image = std::make_shared<const PixelImage>(PixelImage{new_image_id(), std::move(pixels)});
  ++made_;

  if (capacity_ == 0) return image;
  if (entries_.size() >= capacity_) {
    entries_.erase(std::min_element(entries_.begin(), entries_.end(),
                                    [](const Entry& a, const Entry& b) { return a.last_use < b.last_use; }));
  }
  entries_.push_back({key, image, uses_});
  return image;
}

}  // namespace nesk::ui
