/*
 * Keeps one fade record per key: its direction, the value it started from and when it started.
 * Each value is worked out from the clock when asked for, so nothing has to step fades frame by
 * frame.
 */
#include "ui/motion/hover_transitions.h"

#include <algorithm>

namespace nesk::ui {

float HoverTransitions::progress_of(const Fade& fade, Instant now) const {
  const float to = fade.hovered ? 1.0f : 0.0f;
  // A zero or negative duration makes every fade land at once.
  if (duration_ <= Duration::zero()) return to;
  const float linear = seconds_between(fade.start, now) / std::chrono::duration<float>(duration_).count();
  // A fade reversed at 0.4 starts from 0.4, so halfway with eased share e it reads 0.4 - 0.4 * e.
  return fade.from + (to - fade.from) * easing_(std::clamp(linear, 0.0f, 1.0f));
}

void HoverTransitions::set_hovered(const HoverKey& key, bool hovered, Instant now, bool immediate) {
  auto it = fades_.find(key);
  const float current = it == fades_.end() ? 0.0f : progress_of(it->second, now);
  // A repeated call in the same direction leaves the running fade alone instead of restarting it.
  if (it != fades_.end() && it->second.hovered == hovered && !immediate) return;
  // Starting "finished" makes an immediate change read as its end value at once.
  const Instant start = immediate ? now - duration_ : now;
  fades_[key] = Fade{hovered, immediate ? (hovered ? 1.0f : 0.0f) : current, start};
}

float HoverTransitions::progress(const HoverKey& key, Instant now) const {
  const auto it = fades_.find(key);
  return it == fades_.end() ? 0.0f : progress_of(it->second, now);
}

bool HoverTransitions::moving(const HoverKey& key, Instant now) const {
  const auto it = fades_.find(key);
  // An immediate change starts a full duration back, so it never counts as moving.
  return it != fades_.end() && now - it->second.start < duration_;
}

}  // namespace nesk::ui
