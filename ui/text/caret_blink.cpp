/*
 * Works out the caret's blink phase and its next change from the time of its last restart.
 */
#include "ui/text/caret_blink.h"

namespace nesk::ui {

bool CaretBlink::visible(Instant now) const {
  if (now <= since_ || half_period_ <= Duration::zero()) return true;
  // Even-numbered half periods show: with 530 ms halves, 1200 ms after a restart is phase 2, so
  // the caret is visible.
  return (now - since_) / half_period_ % 2 == 0;
}

Instant CaretBlink::next_change(Instant now) const {
  if (half_period_ <= Duration::zero()) return Instant::max();
  if (now < since_) return since_ + half_period_;
  return since_ + ((now - since_) / half_period_ + 1) * half_period_;
}

}  // namespace nesk::ui
