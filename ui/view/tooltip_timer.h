#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/base/clock.h"

namespace nesk::ui {

enum class TooltipAction { None, Show, Hide };

// When an element's tooltip shows: after the pointer rests on the element for the delay. It
// hides when the pointer leaves or a button is pressed, and after a press stays hidden until
// the pointer leaves that element. Each Show asks for a freshly built tooltip.
class TooltipTimer {
 public:
  static constexpr Duration kDefaultDelay = std::chrono::milliseconds(500);

  explicit TooltipTimer(Duration delay = kDefaultDelay) : delay_(delay) {}

  // The pointer is over the element with this key (its element id's text), which has a tooltip.
  TooltipAction pointer_over(std::string_view key, Instant now);
  // The pointer is over nothing with a tooltip, or left the window.
  TooltipAction pointer_left();
  TooltipAction pressed();
  // Shows the tooltip once the delay has passed.
  TooltipAction tick(Instant now);

  // When to call `tick` next, while waiting.
  std::optional<Instant> deadline() const;
  bool shown() const { return state_ == State::Shown; }
  // The element the timer is about; empty when idle.
  const std::string& key() const { return key_; }

 private:
  enum class State { Idle, Waiting, Shown, Suppressed };
  TooltipAction reset(State next);

  Duration delay_;
  State state_ = State::Idle;
  std::string key_;
  Instant due_{};
};

}  // namespace nesk::ui
