/*
 * Keeps one entry per path and size in an ordered map. get finds or creates an entry, starting a
 * background decode whose result finish stores on the UI thread. Each ask stamps the entry with a
 * rising use count. make_room runs on a miss and after each decode, and drops the least recently
 * used entries whose decode is not pending.
 */
#include "ui/image/image_file_cache.h"

namespace nesk::ui {

ImageFileCache::ImageFileCache(BackgroundPool& pool, ForegroundExecutor& ui, ImageFileDecoder decode,
                               std::size_t capacity)
    : pool_(pool), ui_(ui), decode_(std::move(decode)), capacity_(capacity) {}

std::shared_ptr<const PixelImage> ImageFileCache::get(const std::filesystem::path& path, ImagePixelSize size) {
  Key key{path, size};
  ++uses_;
  if (const auto it = entries_.find(key); it != entries_.end()) {
    it->second.last_use = uses_;
    return it->second.image;
  }
  ++decodes_;
  // The entry is inserted before the task starts, so finish can find it by key. A key forgotten
  // meanwhile makes finish return without storing anything.
  Entry& entry = entries_[key];
  entry.last_use = uses_;
  // The continuation runs only while the entry's task lives, and the entry lives in this
  // cache, so `this` is still there when it runs.
  entry.task = run_in_background(
      pool_, ui_, [decode = decode_, path, size] { return decode(path, size); },
      [this, key](core::Result<core::Bitmap> decoded) { finish(key, std::move(decoded)); });
  make_room();
  return nullptr;
}

std::optional<core::Error> ImageFileCache::failure(const std::filesystem::path& path, ImagePixelSize size) const {
  const auto it = entries_.find(Key{path, size});
  if (it == entries_.end()) return std::nullopt;
  return it->second.error;
}

void ImageFileCache::forget(const std::filesystem::path& path, ImagePixelSize size) {
  entries_.erase(Key{path, size});
}

void ImageFileCache::finish(const Key& key, core::Result<core::Bitmap> decoded) {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return;
  Entry& entry = it->second;
  entry.task = {};
  if (decoded) {
    entry.image = std::make_shared<const PixelImage>(PixelImage{new_image_id(), std::move(decoded).value()});
  } else {
    entry.error = decoded.error();
  }
  make_room();
  decoded_.notify();
}

void ImageFileCache::make_room() {
  while (entries_.size() > capacity_) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      // Entries still decoding are skipped. If every entry is pending, the map stays over capacity
      // until a later call finds one to drop.
      if (it->second.task.pending()) continue;
      if (oldest == entries_.end() || it->second.last_use < oldest->second.last_use) oldest = it;
    }
    if (oldest == entries_.end()) return;
    entries_.erase(oldest);
  }
}

}  // namespace nesk::ui
