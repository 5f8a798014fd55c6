#pragma once

#include <chrono>

namespace nesk::ui {

using Instant = std::chrono::steady_clock::time_point;
using Duration = std::chrono::steady_clock::duration;

// Monotonic time for animation and timing. Everything that animates reads the time through
// this, so tests can step it by hand.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Instant now() const = 0;
};

// The process's monotonic clock.
class SteadyClock final : public Clock {
 public:
  Instant now() const override { return std::chrono::steady_clock::now(); }
};

// Seconds between two instants as a float; negative when `to` comes first.
inline float seconds_between(Instant from, Instant to) {
  return std::chrono::duration<float>(to - from).count();
}

}  // namespace nesk::ui
