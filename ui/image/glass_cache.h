#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/document/geometry.h"
#include "ui/image/glass.h"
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
class GlassCache {
 public:
  // The pixels under a device rectangle, exactly its size; asked only on a miss.
  using BackdropSource = std::function<core::Bitmap(const core::IntRect& area)>;

  explicit GlassCache(std::size_t capacity = 16) : capacity_(capacity) {}

  // On a miss the source is asked for the rectangle grown by glass_margin on every side; a
  // source that gives back only the rectangle itself gets its edges repeated by the blur. Any
  // other size makes an empty image.
  std::shared_ptr<const PixelImage> get(const GlassKey& key, const BackdropSource& backdrop);

  std::size_t size() const { return entries_.size(); }
  // How many glasses were made rather than found: what the cache saved.
  std::size_t made() const { return made_; }

 private:
  struct Entry {
    GlassKey key;
    std::shared_ptr<const PixelImage> image;
    std::uint64_t last_use = 0;
  };

  std::size_t capacity_;
  // Few glasses are on screen at once: a list searched in order is enough.
  std::vector<Entry> entries_;
  std::uint64_t uses_ = 0;
  std::size_t made_ = 0;
};

}  // namespace nesk::ui
