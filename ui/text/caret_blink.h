#pragma once

#include "ui/base/clock.h"

namespace nesk::ui {

// The caret's on and off phases. It shows solid from each restart (every edit or caret move,
// so it never vanishes while the user works), then alternates every half period.
class CaretBlink {
 public:
  // Windows' default caret blink time: 530 ms on, 530 ms off.
  static constexpr Duration kDefaultHalfPeriod = std::chrono::milliseconds(530);

  explicit CaretBlink(Duration half_period = kDefaultHalfPeriod) : half_period_(half_period) {}

  void restart(Instant now) { since_ = now; }
  bool visible(Instant now) const;
  // When the caret next appears or disappears: the time to schedule the next redraw for.
  Instant next_change(Instant now) const;

 private:
  Duration half_period_;
  Instant since_{};
};

}  // namespace nesk::ui
