/*
 * One process-wide counter, a function-local static created on first call.
 */
#include "studio/capture/capture_com_object.h"

namespace nesk::studio {

std::atomic<std::int64_t>& live_capture_objects() {
  static std::atomic<std::int64_t> count{0};
  return count;
}

}  // namespace nesk::studio
