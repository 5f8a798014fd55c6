#pragma once

#include "ui/base/clock.h"

namespace nesk::ui {

// A clock that moves only when a test says so.
class FakeClock final : public Clock {
 public:
  Instant now() const override { return now_; }
  void advance(Duration d) { now_ += d; }
  void advance_ms(int ms) { now_ += std::chrono::milliseconds(ms); }

 private:
  Instant now_ = Instant{} + std::chrono::hours(1);
};

}  // namespace nesk::ui
