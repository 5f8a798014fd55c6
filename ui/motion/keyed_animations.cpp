/*
 * Entries start on first sampling and are marked seen. Calling end_frame once per frame, after
 * that frame's samples, sweeps out unseen ids and resets the marks.
 */
#include "ui/motion/keyed_animations.h"

#include <algorithm>

namespace nesk::ui {

AnimationSample KeyedAnimations::sample(std::string_view id, const Animation& animation, Instant now) {
  auto it = entries_.find(id);
  if (it == entries_.end()) it = entries_.emplace(std::string(id), Entry{now}).first;
  it->second.seen = true;
  // A zero duration returns the default sample: linear and eased 1, not running.
  if (animation.duration <= Duration::zero()) return {};
  const float linear = std::clamp(seconds_between(it->second.start, now) /
                                      std::chrono::duration<float>(animation.duration).count(),
                                  0.0f, 1.0f);
  return {linear, animation.easing(linear), linear < 1};
}

void KeyedAnimations::end_frame() {
  std::erase_if(entries_, [](const auto& item) { return !item.second.seen; });
  for (auto& [id, entry] : entries_) entry.seen = false;
}

}  // namespace nesk::ui
