/*
 * Hands out image ids from one process-wide atomic counter starting at 1.
 */
#include "ui/image/pixel_image.h"

#include <atomic>

namespace nesk::ui {

std::uint64_t new_image_id() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace nesk::ui
