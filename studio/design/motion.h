#pragma once

#include "ui/base/clock.h"

namespace nesk::studio::design {

// A value's state at one moment of a capsule motion.
struct MotionSample {
  float position = 0;
  float secondary = 0;
  float position_velocity = 0;   // units per second
  float secondary_velocity = 0;
  bool moving = false;
};

// A scripted move of one value to a new target: a quick eased move that overshoots, then a
// damped swing that settles, with a secondary offset swinging along. Owned by the animating view.
struct CapsuleMotion {
  ui::Instant start{};
  MotionSample from;
  float target = 0;
  float strength = 0;  // the palette's motion when the move began, 0..1
};

// The motion's state at `now`. Pure.
MotionSample capsule_motion(const CapsuleMotion& motion, ui::Instant now);

// Points the motion at a new target: from where it is now when motion is on, at once otherwise.
void retarget(CapsuleMotion& motion, float target, float strength, ui::Instant now);

// A damped spring that follows its target.
struct Spring {
  ui::Instant last{};
  float value = 0;
  float target = 0;
  float velocity = 0;  // units per second
};

// Advances the spring toward `target` by the time since its last step; true while it moves. A
// new target takes effect without moving on this step. A non-finite target is taken at once and
// rests; a non-finite value or velocity starts over at the target, so one bad number never
// keeps frames coming.
bool spring_step(Spring& spring, float target, float strength, ui::Instant now);

}  // namespace nesk::studio::design
