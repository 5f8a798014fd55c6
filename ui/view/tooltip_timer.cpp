/*
 * A state machine over Idle, Waiting, Shown and Suppressed, tied to one element's key. Each event
 * returns whether the caller must show or hide the tooltip, and deadline tells it when to tick.
 */
#include "ui/view/tooltip_timer.h"

namespace nesk::ui {

TooltipAction TooltipTimer::reset(State next) {
  const bool was_shown = state_ == State::Shown;
  state_ = next;
  if (next == State::Idle) key_.clear();
  return was_shown ? TooltipAction::Hide : TooltipAction::None;
}

TooltipAction TooltipTimer::pointer_over(std::string_view key, Instant now) {
  // Staying on the same element keeps the running timer, and tick does nothing while Suppressed,
  // so the element stays hidden after a press.
  if (state_ != State::Idle && key == key_) return tick(now);
  const TooltipAction action = reset(State::Waiting);
  key_ = std::string(key);
  due_ = now + delay_;
  return action;
}

TooltipAction TooltipTimer::pointer_left() { return reset(State::Idle); }

TooltipAction TooltipTimer::pressed() {
  if (state_ == State::Idle) return TooltipAction::None;
  return reset(State::Suppressed);
}

TooltipAction TooltipTimer::tick(Instant now) {
  if (state_ != State::Waiting || now < due_) return TooltipAction::None;
  state_ = State::Shown;
  return TooltipAction::Show;
}

std::optional<Instant> TooltipTimer::deadline() const {
  if (state_ != State::Waiting) return std::nullopt;
  return due_;
}

}  // namespace nesk::ui
