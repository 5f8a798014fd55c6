/*
 * Looks a mask up by shape. On a miss, a full cache evicts its least recently used entry, then the
 * new mask is made and stored.
 */
#include "ui/image/shadow_cache.h"

#include <algorithm>

namespace nesk::ui {

std::shared_ptr<const ShadowMask> ShadowCache::get(const ShadowShape& shape) {
  ++uses_;
  if (auto it = entries_.find(shape); it != entries_.end()) {
    it->second.last_use = uses_;
    return it->second.mask;
  }
  if (capacity_ > 0 && entries_.size() >= capacity_) {
    const auto oldest = std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
      return a.second.last_use < b.second.last_use;
    });
    entries_.erase(oldest);
  }
  auto mask = std::make_shared<const ShadowMask>(make_shadow_mask(shape));
  ++made_;
  // A capacity of zero caches nothing: every call makes a fresh mask.
  if (capacity_ > 0) entries_[shape] = {mask, uses_};
  return mask;
}

}  // namespace nesk::ui
