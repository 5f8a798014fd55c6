/*
 * Keeps one entry per key and decodes entries on demand through the `start` callback, with no more
 * than MAX_IN_FLIGHT decodes started at once. get() queues a key the first time it is asked for
 * and returns its image, which stays null until the decode succeeds. Each finished decode frees a
 * slot, stores the image or marks the entry Failed, starts the next queued key and then calls
 * `ready`. The completion callback holds only a weak reference, so a result that arrives after the
 * object is destroyed changes nothing.
 */
#include "studio/panel/home/thumbnails.h"

#include <utility>

namespace nesk::studio::panel {

std::shared_ptr<Thumbnails> Thumbnails::create(StartThumbnail start, std::function<void()> ready) {
  return std::make_shared<Thumbnails>(Private{}, std::move(start), std::move(ready));
}

Thumbnails::Thumbnails(Private, StartThumbnail start, std::function<void()> ready)
    : start_(std::move(start)), ready_(std::move(ready)) {}

std::shared_ptr<const ui::PixelImage> Thumbnails::get(const ThumbnailKey& key) {
  // try_emplace adds a default entry (Waiting, no image) only for a key not yet present, so asking
  // again never queues a second decode, and a Failed key is never retried.
  const auto [at, added] = entries_.try_emplace(key);
  if (added) {
    waiting_.push_back(key);
    pump();
  }
  return at->second.image;
}

void Thumbnails::pump() {
  while (in_flight_ < MAX_IN_FLIGHT && !waiting_.empty()) {
    ThumbnailKey key = std::move(waiting_.front());
    waiting_.pop_front();
    entries_[key].state = State::Decoding;
    ++in_flight_;
    // The key is captured by value because its queue slot was just popped, and the callback may
    // run after this loop has moved on.
    start_(key, [weak = weak_from_this(), key](ThumbnailResult result) {
      if (const std::shared_ptr<Thumbnails> self = weak.lock()) self->finish(key, std::move(result));
    });
  }
}

void Thumbnails::finish(const ThumbnailKey& key, ThumbnailResult result) {
  const auto at = entries_.find(key);
  // Results for an unknown key, or for an entry no longer Decoding, are ignored, so a second call
  // for the same decode cannot lower in_flight_ twice.
  if (at == entries_.end() || at->second.state != State::Decoding) return;
  --in_flight_;
  if (result) {
    at->second.image = std::make_shared<const ui::PixelImage>(ui::PixelImage{ui::new_image_id(), std::move(result).value()});
    at->second.state = State::Ready;
  } else {
    at->second.state = State::Failed;
  }
  // The freed slot is refilled before `ready_` runs, so the next decode is already started when
  // the page redraws.
  pump();
  if (ready_) ready_();
}

}  // namespace nesk::studio::panel
