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
// Glass cut from a region costs a copy: a few kept per region serve the glasses that stand
// still in it, and an animated one does not push out everything else.
constexpr std::size_t KEPT_PER_REGION = 3;
// Memory for the glasses to come: as many as are kept, so that once they are all taken each
// new glass has the memory of the one forgotten for it, and an animated glass never waits for
// fresh pages.
constexpr std::size_t SPARES = KEPT_PER_REGION;

std::size_t bytes_of(const core::Bitmap& b) { return b.pixels.size(); }

template <class T>
auto least_recent(std::vector<T>& items) {
  return std::min_element(items.begin(), items.end(), [](const T& a, const T& b) { return a.last_use < b.last_use; });
}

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

  Region* region = region_for(key, extent, backdrop);
  const std::uint64_t region_id = region ? region->id : 0;
  // Room first, so the memory of a glass forgotten now serves this one.
  make_room(region_id);
  core::Bitmap pixels = region ? from_region(key, *region) : on_its_own(key, backdrop);
  auto image = std::make_shared<PixelImage>(PixelImage{new_image_id(), std::move(pixels)});
  ++made_;
  if (capacity_ > 0) entries_.push_back({key, image, uses_, region_id});
  return image;
}

void GlassCache::make_room(std::uint64_t region) {
  if (capacity_ == 0) return;
  if (region != 0) {
    std::vector<Entry>::iterator oldest = entries_.end();
    std::size_t count = 0;
    for (auto e = entries_.begin(); e != entries_.end(); ++e) {
      if (e->region != region) continue;
      ++count;
      if (oldest == entries_.end() || e->last_use < oldest->last_use) oldest = e;
    }
    if (count >= KEPT_PER_REGION) forget(oldest);
  }
  if (entries_.size() >= capacity_) forget(least_recent(entries_));
}

void GlassCache::forget(std::vector<Entry>::iterator entry) {
  // Nobody else holds the image: its memory serves the next glass without fresh pages.
  if (entry->image.use_count() == 1 && spare_.size() < SPARES) spare_.push_back(std::move(entry->image->pixels.pixels));
  entries_.erase(entry);
}

GlassCache::Region* GlassCache::region_for(const GlassKey& key, const std::optional<core::IntRect>& extent,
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

  // The first glass of a backdrop and blur is made on its own: a window whose glass stands
  // still (and the first frame of every window) never pays for a region. A second rectangle
  // means the glass moves.
  const std::pair<std::uint64_t, float> seen{key.backdrop, key.look.blur_radius};
  if (lone_ != seen) {
    lone_ = seen;
    return nullptr;
  }
  const core::IntRect area = glass_region_area(key.rect, margin, extent);
  core::Bitmap under = backdrop(area);
  if (under.width != area.width || under.height != area.height) return nullptr;
  if (const float sigma = std::max(key.look.blur_radius, 0.0f) / 2; sigma > 0) core::gaussian_blur(under, sigma);
  ++blurred_;

  std::erase_if(regions_, [&](const Region& r) { return uses_ - r.last_use > STALE_USES; });
  // Blurred and tinted: twice the pixels.
  std::size_t bytes = 2 * bytes_of(under);
  for (const Region& r : regions_) bytes += bytes_of(r.blurred) + bytes_of(r.tinted);
  while (!regions_.empty() && (regions_.size() >= MAX_REGIONS || bytes > REGION_BYTES)) {
    const auto oldest = least_recent(regions_);
    bytes -= bytes_of(oldest->blurred) + bytes_of(oldest->tinted);
    regions_.erase(oldest);
  }
  Region made;
  made.id = ++region_ids_;
  made.backdrop = key.backdrop;
  made.blur_radius = key.look.blur_radius;
  made.area = area;
  made.blurred = std::move(under);
  made.last_use = uses_;
  regions_.push_back(std::move(made));
  // A region is made for glass that moves: memory for the next few glasses is touched now,
  // with the blur, rather than page by page in the frames that follow.
  const std::size_t glass_bytes = std::size_t{key.rect.width} * key.rect.height * 4;
  for (std::vector<std::uint8_t>& s : spare_) {
    if (s.size() < glass_bytes) s = {};
  }
  std::erase_if(spare_, [](const std::vector<std::uint8_t>& s) { return s.empty(); });
  while (spare_.size() < SPARES) spare_.emplace_back(glass_bytes);
  return &regions_.back();
}

core::Bitmap GlassCache::from_region(const GlassKey& key, Region& region) {
  const Rgba& color = key.look.tint;
  const bool tinted = region.tint && region.tint->color == color;
  // A tint asked twice in a row is laid over the whole region once; one asked only now and
  // then (a tint animating, glasses of two tints in turn) is laid over each glass as it is cut.
  if (!tinted && (!region.tint || region.other_tint == color)) {
    region.tint = glass_tint(color);
    region.tinted = tint_glass(region.blurred, *region.tint);
    region.other_tint.reset();
  }
  std::optional<GlassTint> own;
  const GlassTint* tint = nullptr;
  if (region.tint->color == color) {
    region.other_tint.reset();
  } else {
    region.other_tint = color;
    tint = &own.emplace(glass_tint(color));
  }

  const float radius = glass_corner_radius(key.look.corner_radius, key.rect.width, key.rect.height);
  if (corner_.radius != radius) corner_ = glass_corner(radius);
  std::vector<std::uint8_t> storage;
  if (!spare_.empty()) {
    storage = std::move(spare_.back());
    spare_.pop_back();
  }
  const core::IntRect inside{key.rect.x - region.area.x, key.rect.y - region.area.y, key.rect.width,
                             key.rect.height};
  return finish_glass(tint ? region.blurred : region.tinted, inside, tint, corner_, std::move(storage));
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
