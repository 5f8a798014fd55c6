#include "ui/motion/frame_scheduler.h"

#include <algorithm>

namespace nesk::ui {

void FrameScheduler::redraw_for(ViewId view, Duration how_long, Instant now) {
  Instant& until = redraw_until_[view];
  until = std::max(until, now + how_long);
}

bool FrameScheduler::frame_wanted(Instant now) const {
  if (animation_frame_ || !before_frame_.empty()) return true;
  return std::any_of(redraw_until_.begin(), redraw_until_.end(), [&](const auto& item) { return item.second >= now; });
}

std::vector<ViewId> FrameScheduler::begin_frame(Instant now) {
  animation_frame_ = false;
  auto callbacks = std::move(before_frame_);
  before_frame_.clear();
  for (auto& callback : callbacks) callback();

  std::vector<ViewId> views;
  for (auto it = redraw_until_.begin(); it != redraw_until_.end();) {
    // The frame at the very end of a window still draws, so a fade lands on its final value.
    if (it->second < now) {
      it = redraw_until_.erase(it);
    } else {
      views.push_back(it->first);
      ++it;
    }
  }
  return views;
}

}  // namespace nesk::ui
