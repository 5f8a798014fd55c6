#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "ui/image/shadow_mask.h"

namespace nesk::ui {

// Shadow masks by shape, so a shadow is blurred once and reused by every frame and colour. The
// least recently used masks go when the cache is full; masks handed out stay valid regardless.
class ShadowCache {
 public:
  explicit ShadowCache(std::size_t capacity = 64) : capacity_(capacity) {}

  std::shared_ptr<const ShadowMask> get(const ShadowShape& shape);
  std::size_t size() const { return entries_.size(); }
  // How many masks were made rather than found: what the cache saved.
  std::size_t made() const { return made_; }

 private:
  struct Entry {
    std::shared_ptr<const ShadowMask> mask;
    std::uint64_t last_use = 0;
  };

  std::size_t capacity_;
  std::map<ShadowShape, Entry> entries_;
  std::uint64_t uses_ = 0;
  std::size_t made_ = 0;
};

}  // namespace nesk::ui
