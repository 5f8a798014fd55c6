#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/document/geometry.h"
#include "ui/image/glass.h"
#include "ui/image/glass_finish.h"
#include "ui/image/pixel_image.h"

namespace nesk::ui {

// What a glass's pixels depend on: the backdrop's content (a revision its owner bumps whenever
// the pixels under any glass may have changed: a new desktop tile, another material image), the
// glass's device rectangle in the window, and its look.
struct GlassKey {
  std::uint64_t backdrop = 0;
  core::IntRect rect;
  GlassLook look;

  bool operator==(const GlassKey&) const = default;
};

// Finished glass by key, so a still window blurs nothing. Each glass made is a new image with
// its own id: the image store uploads it once. The least recently used glass goes when the cache
// is full; images handed out stay valid regardless.
//
// A glass that moves or changes size every frame (an animated capsule) is not blurred every
// frame: the backdrop around it is blurred once per revision and blur, with room to spare, and
// tinted once; each glass inside that region is then a copy with rounded corners. The blur
// reads about glass_margin around each pixel, so the pixels are those of a glass blurred on its
// own, give or take a level where the region has real backdrop and a lone glass repeats its
// edges.
class GlassCache {
 public:
  // The pixels under a device rectangle, exactly its size; asked only on a miss.
  using BackdropSource = std::function<core::Bitmap(const core::IntRect& area)>;

  explicit GlassCache(std::size_t capacity = 16) : capacity_(capacity) {}

  // On a miss outside every blurred region, once a glass of the same backdrop and blur was made
  // before (it moves), the source is asked for a new region: the rectangle
  // grown by glass_margin and by room to move (see glass_region_area), kept within the margin
  // around `extent` when the backdrop's picture lies there (the source repeats its edges beyond
  // it). A source that gives back another size is asked again as before regions: for the
  // rectangle grown by glass_margin, or the rectangle itself, whose edges the blur then repeats.
  // Any other size makes an empty image.
  std::shared_ptr<const PixelImage> get(const GlassKey& key, const BackdropSource& backdrop,
                                        const std::optional<core::IntRect>& extent = std::nullopt);

  std::size_t size() const { return entries_.size(); }
  // How many glasses were made rather than found: what the cache saved.
  std::size_t made() const { return made_; }
  // How many backdrop areas were blurred: regions and glasses blurred on their own.
  std::size_t blurred() const { return blurred_; }
  // Blurred regions kept.
  std::size_t regions() const { return regions_.size(); }

 private:
  // The backdrop of one revision over `area`, blurred by one radius, and a tinted copy.
  struct Region {
    std::uint64_t id = 0;
    std::uint64_t backdrop = 0;
    float blur_radius = 0;
    core::IntRect area;
    core::Bitmap blurred;
    std::optional<GlassTint> tint;
    core::Bitmap tinted;
    // Another tint asked once: asked again, the copy is tinted with it.
    std::optional<Rgba> other_tint;
    std::uint64_t last_use = 0;
  };
  struct Entry {
    GlassKey key;
    std::shared_ptr<PixelImage> image;
    std::uint64_t last_use = 0;
    std::uint64_t region = 0;  // the region it was cut from, or 0
  };

  Region* region_for(const GlassKey& key, const std::optional<core::IntRect>& extent, const BackdropSource& backdrop);
  core::Bitmap from_region(const GlassKey& key, Region& region);
  core::Bitmap on_its_own(const GlassKey& key, const BackdropSource& backdrop);
  void make_room(std::uint64_t region);
  void forget(std::vector<Entry>::iterator entry);

  std::size_t capacity_;
  // Few glasses are on screen at once: a list searched in order is enough.
  std::vector<Entry> entries_;
  std::vector<Region> regions_;
  // The corner last used: an animated capsule keeps its radius.
  GlassCorner corner_;
  // Pixel memory of forgotten glasses nobody else holds, for the next ones.
  std::vector<std::vector<std::uint8_t>> spare_;
  // The backdrop and blur of the last glass made on its own.
  std::optional<std::pair<std::uint64_t, float>> lone_;
  std::uint64_t uses_ = 0;
  std::uint64_t region_ids_ = 0;
  std::size_t made_ = 0;
  std::size_t blurred_ = 0;
};

}  // namespace nesk::ui
