#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "core/document/geometry.h"
#include "core/error.h"
#include "ui/view/background_pool.h"
#include "ui/view/foreground_executor.h"
#include "ui/base/observer_list.h"
#include "ui/image/pixel_image.h"
#include "ui/view/task.h"

namespace nesk::ui {

// The device pixel size a picture is decoded at; 0 x 0 keeps the file's own size.
struct ImagePixelSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  auto operator<=>(const ImagePixelSize&) const = default;
};

// Reads a picture file into straight-alpha pixels of the given size. Runs on pool threads.
using ImageFileDecoder =
    std::function<core::Result<core::Bitmap>(const std::filesystem::path& path, ImagePixelSize size)>;

// Pictures from files, decoded once per (path, size) on the background pool, so the UI thread
// never waits for a disk or a decoder. Until a decode is done, and for good after it failed,
// the cache has nothing to show: the caller draws nothing rather than a placeholder. Observers
// hear on the UI thread each time a decode finishes, which is when a window should redraw.
// Past `capacity` keys the least recently asked finished ones go (images handed out stay
// valid); decodes still running are never dropped for room.
// UI thread only; dropping the cache drops the results of decodes still running.
class ImageFileCache {
 public:
  ImageFileCache(BackgroundPool& pool, ForegroundExecutor& ui, ImageFileDecoder decode, std::size_t capacity = 64);

  // The picture when it is ready; the first ask for a key starts its decode.
  std::shared_ptr<const PixelImage> get(const std::filesystem::path& path, ImagePixelSize size = {});
  // Why the picture for this key could not be decoded; nothing while it decodes or when it worked.
  std::optional<core::Error> failure(const std::filesystem::path& path, ImagePixelSize size = {}) const;
  // Drops the key, so the next ask reads the file again (it changed on disk).
  void forget(const std::filesystem::path& path, ImagePixelSize size = {});

  Subscription on_decoded(std::function<void()> observer) { return decoded_.subscribe(std::move(observer)); }

  // How many decodes were started: what the cache saved.
  std::size_t decodes() const { return decodes_; }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Key {
    std::filesystem::path path;
    ImagePixelSize size;

    auto operator<=>(const Key&) const = default;
  };
  struct Entry {
    Task task;
    std::shared_ptr<const PixelImage> image;
    std::optional<core::Error> error;
    std::uint64_t last_use = 0;
  };

  void finish(const Key& key, core::Result<core::Bitmap> decoded);
  void make_room();

  BackgroundPool& pool_;
  ForegroundExecutor& ui_;
  ImageFileDecoder decode_;
  std::size_t capacity_;
  std::map<Key, Entry> entries_;
  std::uint64_t uses_ = 0;
  ObserverList<> decoded_;
  std::size_t decodes_ = 0;
};

}  // namespace nesk::ui
