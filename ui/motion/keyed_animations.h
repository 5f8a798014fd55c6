#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "ui/base/clock.h"
#include "ui/motion/cubic_bezier.h"

namespace nesk::ui {

struct Animation {
  Duration duration{};
  CubicBezier easing;
};

struct AnimationSample {
  float linear = 1;  // elapsed share of the duration, 0..1
  float eased = 1;   // the easing applied to it
  bool running = false;  // true until the duration has passed: ask for another frame
};

// Animations that live as long as the elements asking for them. The first time an id is sampled
// its animation starts; an id that goes a whole frame without being sampled is forgotten, so it
// starts over when it comes back (a new page, a freshly shown element).
class KeyedAnimations {
 public:
  AnimationSample sample(std::string_view id, const Animation& animation, Instant now);
  // Ends a frame: ids not sampled since the previous call are dropped.
  void end_frame();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Instant start;
    bool seen = true;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace nesk::ui
