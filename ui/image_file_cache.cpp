/*
 * Keeps decoded images by path and pixel size. get answers from the map, or starts one background
 * decode and returns null. Once the decode is done, finish stores the image or the error on the UI
 * side and notifies decoded_.
 */
#include "ui/image_file_cache.h"

namespace nesk::ui {

ImageFileCache::ImageFileCache(BackgroundPool& pool, ForegroundExecutor& ui, ImageFileDecoder decode)
    : pool_(pool), ui_(ui), decode_(std::move(decode)) {}

std::shared_ptr<const PixelImage> ImageFileCache::get(const std::filesystem::path& path, ImagePixelSize size) {
  Key key{path, size};
  // A pending or failed entry also returns here, so a key is decoded at most once until forget
  // erases it.
  if (const auto it = entries_.find(key); it != entries_.end()) return it->second.image;
  ++decodes_;
  // Creating the entry first marks the key as in flight. The decoder, path and size are captured
  // by value, so the background work touches nothing of the cache.
  Entry& entry = entries_[key];
  // The continuation runs only while the entry's task lives, and the entry lives in this
  // cache, so `this` is still there when it runs.
  entry.task = run_in_background(
      pool_, ui_, [decode = decode_, path, size] { return decode(path, size); },
      [this, key](core::Result<core::Bitmap> decoded) { finish(key, std::move(decoded)); });
  return nullptr;
}

std::optional<core::Error> ImageFileCache::failure(const std::filesystem::path& path, ImagePixelSize size) const {
  const auto it = entries_.find(Key{path, size});
  if (it == entries_.end()) return std::nullopt;
  // The error is empty both while the decode is pending and after it succeeded.
  return it->second.error;
}

void ImageFileCache::forget(const std::filesystem::path& path, ImagePixelSize size) {
  entries_.erase(Key{path, size});
}

void ImageFileCache::finish(const Key& key, core::Result<core::Bitmap> decoded) {
  const auto it = entries_.find(key);
  // The entry was forgotten while decoding, so there is nothing to store.
  if (it == entries_.end()) return;
  Entry& entry = it->second;
  entry.task = {};
  if (decoded) {
    entry.image = std::make_shared<const PixelImage>(PixelImage{new_image_id(), std::move(decoded).value()});
  } else {
    entry.error = decoded.error();
  }
  decoded_.notify();
}

}  // namespace nesk::ui
