#include "ui/image/glass_cache.h"

#include <algorithm>

#include "core/document/blur.h"
#include "ui/image/glass_region.h"

namespace nesk::ui {
namespace {

// Regions are a few megabytes each: a handful is enough for the glasses of one window, and
// one not used for a while belongs to a backdrop no longer drawn.
constexpr std::size_t MAX_REGIONS = 4;
constexpr std::size_t REGION_BYTES = std::size_t{64} << 20;
constexpr std::uint64_t STALE_USES = 64;

std::size_t bytes_of(const core::Bitmap& b) { return b.pixels.size(); }

}  // namespace

std::shared_ptr<const PixelImage> GlassCache::get(const GlassKey& key, const BackdropSource& backdrop,
                                                  const std::optional<core::IntRect>& extent) {
  ++uses_;
  for (Entry& e : entries_) {
    if (e.key == key) {
      e.last_use = uses_;
      return e.image;
    }
  }

  const Region* region = region_for(key, extent, backdrop);
  core::Bitmap pixels = region ? from_region(key, *region) : on_its_own(key, backdrop);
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

const GlassCache::Region* GlassCache::region_for(const GlassKey& key, const std::optional<core::IntRect>& extent,
                                                 const BackdropSource& backdrop) {
  if (rect_is_empty(key.rect)) return nullptr;
  const std::uint32_t margin = glass_margin(key.look);
  const core::IntRect needed = glass_needed_area(key.rect, margin, extent);
  for (Region& r : regions_) {
    if (r.backdrop == key.backdrop && r.blur_radius == key.look.blur_radius && rect_holds(r.area, needed)) {
      r.last_use = uses_;
      return &r;
    }
  }

  const core::IntRect area = glass_region_area(key.rect, margin, extent);
  core::Bitmap under = backdrop(area);
  if (under.width != area.width || under.height != area.height) return nullptr;
  if (const float sigma = std::max(key.look.blur_radius, 0.0f) / 2; sigma > 0) core::gaussian_blur(under, sigma);
  ++blurred_;

  std::erase_if(regions_, [&](const Region& r) { return uses_ - r.last_use > STALE_USES; });
  std::size_t bytes = bytes_of(under);
  for (const Region& r : regions_) bytes += bytes_of(r.blurred);
  while (!regions_.empty() && (regions_.size() >= MAX_REGIONS || bytes > REGION_BYTES)) {
    const auto oldest = std::min_element(regions_.begin(), regions_.end(),
                                         [](const Region& a, const Region& b) { return a.last_use < b.last_use; });
    bytes -= bytes_of(oldest->blurred);
    regions_.erase(oldest);
  }
  regions_.push_back({key.backdrop, key.look.blur_radius, area, std::move(under), uses_});
  return &regions_.back();
}

core::Bitmap GlassCache::from_region(const GlassKey& key, const Region& region) {
  if (!tint_ || tint_->color != key.look.tint) tint_ = glass_tint(key.look.tint);
  const float radius = glass_corner_radius(key.look.corner_radius, key.rect.width, key.rect.height);
  if (corner_.radius != radius) corner_ = glass_corner(radius);
  const core::IntRect inside{key.rect.x - region.area.x, key.rect.y - region.area.y, key.rect.width,
                             key.rect.height};
  return finish_glass(region.blurred, inside, *tint_, corner_);
}

core::Bitmap GlassCache::on_its_own(const GlassKey& key, const BackdropSource& backdrop) {
  const std::uint32_t margin = glass_margin(key.look);
  const core::Bitmap under = backdrop(core::inflate_rect(key.rect, static_cast<std::int32_t>(margin)));
  if (under.width == key.rect.width + 2 * margin && under.height == key.rect.height + 2 * margin) {
    ++blurred_;
    return make_glass(under, margin, key.look);
  }
  if (under.width == key.rect.width && under.height == key.rect.height) {
    ++blurred_;
    return make_glass(under, 0, key.look);
  }
  return {};
}

}  // namespace nesk::ui
