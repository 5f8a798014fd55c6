/*
 * Numbers handles from a process-wide atomic counter starting at 1.
 */
#include "ui/input/focus_handle.h"

#include <atomic>

namespace nesk::ui {

FocusHandle::FocusHandle() {
  static std::atomic<std::uint64_t> next{1};
  id_ = next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace nesk::ui
