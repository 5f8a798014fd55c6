#pragma once

#include <compare>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "core/document/geometry.h"
#include "core/error.h"
#include "ui/image/image_file_cache.h"
#include "ui/image/pixel_image.h"

namespace nesk::studio::panel {

// One thumbnail: a picture file at the device size of its box.
struct ThumbnailKey {
  std::filesystem::path path;
  ui::ImagePixelSize size;

  auto operator<=>(const ThumbnailKey&) const = default;
};

using ThumbnailResult = core::Result<core::Bitmap>;
// Called on the UI thread with a decode's result, or never.
using ThumbnailDone = std::function<void(ThumbnailResult)>;
// Starts one decode off the UI thread.
using StartThumbnail = std::function<void(const ThumbnailKey& key, ThumbnailDone done)>;

// The home page's thumbnails: decoded on demand in the order asked, never more than
// MAX_IN_FLIGHT at once, so that a list of full-screen pictures does not take every core from
// the window that wants to draw. A result reaches the thumbnails only through a weak
// reference: once they are gone (the page with them), late results are dropped. A file that
// cannot be decoded stays empty. UI thread only.
class Thumbnails : public std::enable_shared_from_this<Thumbnails> {
 public:
  static constexpr std::size_t MAX_IN_FLIGHT = 2;

  // `ready` hears each finished decode: the page should be drawn again.
  static std::shared_ptr<Thumbnails> create(StartThumbnail start, std::function<void()> ready);

  // The picture once decoded; the first ask for a key queues its decode.
  std::shared_ptr<const ui::PixelImage> get(const ThumbnailKey& key);

  std::size_t in_flight() const { return in_flight_; }
  std::size_t waiting() const { return waiting_.size(); }

  struct Private {};
  Thumbnails(Private, StartThumbnail start, std::function<void()> ready);

 private:
  enum class State { Waiting, Decoding, Ready, Failed };
  struct Entry {
    State state = State::Waiting;
    std::shared_ptr<const ui::PixelImage> image;
  };

  void pump();
  void finish(const ThumbnailKey& key, ThumbnailResult result);

  StartThumbnail start_;
  std::function<void()> ready_;
  std::map<ThumbnailKey, Entry> entries_;
  std::deque<ThumbnailKey> waiting_;
  std::size_t in_flight_ = 0;
};

}  // namespace nesk::studio::panel
