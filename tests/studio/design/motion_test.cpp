/*
 * Tests the capsule's timed move and the frame-stepped spring. Each time is an offset from a fixed
 * start instant, and each capsule begins at rest and is then retargeted. The capsule tests trace
 * the move, its overshoot and its settling swing. The spring tests cover settling, a snap with
 * weak strength, and recovery from NaN or infinite numbers.
 */
#include "studio/design/motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nesk::studio::design {
namespace {

using namespace std::chrono_literals;
const ui::Instant kStart = ui::Instant{} + 1h;

ui::Instant at(double seconds) {
  // Converts fractional seconds to the clock's duration type; duration_cast truncates, so tiny
  // offsets such as 1e-4 s survive only as far as that type's resolution allows.
  return kStart + std::chrono::duration_cast<ui::Duration>(std::chrono::duration<double>(seconds));
}

CapsuleMotion move(float from, float to, float strength) {
  CapsuleMotion m;
  // Position and target both equal `from`, so the retarget below starts from rest with no earlier
  // motion.
  m.from.position = m.target = from;  // at rest where it starts
  retarget(m, to, strength, kStart);
  return m;
}

TEST(CapsuleMotion, MovesOvershootsSwingsAndLandsOnTime) {
  const struct {
    float strength;
    double move_seconds, total_seconds;
  } cases[] = {{0.75f, 0.19, 0.60625}, {1.0f, 0.205, 0.655}};
  for (const auto& c : cases) {
    const CapsuleMotion m = move(100, 300, c.strength);
    const MotionSample at_end_of_move = capsule_motion(m, at(c.move_seconds - 1e-4));
    EXPECT_TRUE(at_end_of_move.moving);
    // The overshoot is capped at 22 c for a long move: the move ends there.
    EXPECT_NEAR(at_end_of_move.position, 300 + 22 * c.strength, 0.05f) << c.strength;
    EXPECT_TRUE(capsule_motion(m, at(c.total_seconds - 1e-3)).moving) << c.strength;
    const MotionSample rest = capsule_motion(m, at(c.total_seconds + 1e-4));
    EXPECT_FALSE(rest.moving) << c.strength;
    EXPECT_EQ(rest.position, 300);
    EXPECT_EQ(rest.secondary, 0);
    // Just before the end the swing has faded to the target.
    EXPECT_NEAR(capsule_motion(m, at(c.total_seconds - 1e-3)).position, 300, 0.01f) << c.strength;
  }
}

TEST(CapsuleMotion, OvershootRules) {
  const struct {
    float from, to, strength, overshoot;
  } cases[] = {
      {0, 122.3f, 1, 22},          // capped
      {0, 10, 1, 1.8f},            // 18 % of a short move
      {0, 10, 0.5f, 0.9f},         // times the strength
      {50, 0, 1, -9},              // the other way
  };
  for (const auto& c : cases) {
    const CapsuleMotion m = move(c.from, c.to, c.strength);
    // Sampling just after the end of the move reads the peak overshoot.
    const double e = 0.06 * c.strength + 0.145;
    // For 10 units the overshoot is 18 % × 10 = 1.8; 122.3 × 18 % is about 22.01 and is held to
    // 22; from 50 to 0 it is −9.
    EXPECT_NEAR(capsule_motion(m, at(e + 1e-6)).position, c.to + c.overshoot, 0.01f) << c.from << "->" << c.to;
  }
}

TEST(CapsuleMotion, NoMotionJumpsAtOnceAndRetargetingContinuesFromWhereItIs) {
  // Strength 0 means no motion, so the capsule is already at the target and not moving.
  CapsuleMotion still = move(0, 80, 0);
  EXPECT_FALSE(capsule_motion(still, kStart).moving);
  EXPECT_EQ(capsule_motion(still, kStart).position, 80);

  CapsuleMotion m = move(0, 100, 1);
  const MotionSample midway = capsule_motion(m, at(0.1));
  // The retarget reuses the sampled position and velocity, so the curve has no jump or kink at
  // that moment.
  retarget(m, 40, 1, at(0.1));
  const MotionSample after = capsule_motion(m, at(0.1));
  EXPECT_FLOAT_EQ(after.position, midway.position);
  EXPECT_FLOAT_EQ(after.position_velocity, midway.position_velocity);
}

TEST(Spring, StepsSettlesAndKeepsToItsRules) {
  Spring s{kStart, 0, 0, 0};
  // The step reports motion because the value is away from the target, yet no time has passed, so
  // the value stays put.
  EXPECT_TRUE(spring_step(s, 100, 0.75f, kStart)) << "a spring away from a new target moves";
  EXPECT_EQ(s.value, 0) << "a new target does not move the spring on the step it arrives";
  int steps = 0;
  double t = 0;
  float peak = 0;
  bool moving = true;
  // The 1000-step cap ends the loop even if the spring never rests.
  while (moving && steps < 1000) {
    t += 1.0 / 60;
    moving = spring_step(s, 100, 0.75f, at(t));
    peak = std::max(peak, s.value);
    ++steps;
  }
  EXPECT_FALSE(moving);
  EXPECT_EQ(s.value, 100);
  EXPECT_EQ(s.velocity, 0);
  EXPECT_GT(peak, 100) << "below full damping the spring overshoots a little";
  EXPECT_LT(peak, 110);
  // Fewer than 60 steps of 1/60 s means the spring settles within one second.
  EXPECT_LT(steps, 60);

  Spring snap{kStart, 5, 5, 0};
  // With strength 0.005 the spring snaps straight onto the target and reports rest on the same
  // step.
  EXPECT_FALSE(spring_step(snap, 50, 0.005f, at(0.01)));
  EXPECT_EQ(snap.value, 50);
}

TEST(Spring, NonFiniteNumbersRestInsteadOfAskingForFramesForever) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const float bad_target : {nan, inf}) {
    Spring s{kStart, 10, 10, 0};
    EXPECT_FALSE(spring_step(s, bad_target, 1, at(0.016)));
    Spring back = s;
    // Stepping the copy with a finite target puts the spring straight on 20 and at rest.
    EXPECT_FALSE(spring_step(back, 20, 1, at(0.032)));  // a finite target again: starts over there
    EXPECT_EQ(back.value, 20);
  }
  Spring spoiled{kStart, nan, 30, inf};
  // A spring holding NaN and infinity is reset onto the target and reports rest rather than asking
  // for frames forever.
  EXPECT_FALSE(spring_step(spoiled, 30, 1, at(0.016)));
  EXPECT_EQ(spoiled.value, 30);
  EXPECT_TRUE(spring_step(spoiled, 60, 1, at(0.032))) << "healed, it moves to the next target";
  // As on any spring's first step toward a new target, the value holds at 30 until time passes.
  EXPECT_EQ(spoiled.value, 30);
  EXPECT_TRUE(spring_step(spoiled, 60, 1, at(0.048)));
  EXPECT_GT(spoiled.value, 30);
  EXPECT_TRUE(std::isfinite(spoiled.value));
}

}  // namespace
}  // namespace nesk::studio::design
