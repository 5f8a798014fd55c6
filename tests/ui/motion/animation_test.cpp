/*
 * Checks the CubicBezier easing curve, and KeyedAnimations, which starts a timed animation the
 * first time an id is sampled. Ids not sampled between two end_frame calls are dropped, so
 * sampling them again restarts them.
 */
#include <gtest/gtest.h>

#include "fake_clock.h"
#include "ui/motion/cubic_bezier.h"
#include "ui/motion/keyed_animations.h"

namespace nesk::ui {
namespace {

TEST(CubicBezier, SolvesForTheValueAtATime) {
  struct Case {
    CubicBezier curve;
    float t, expected;
  } cases[] = {
      {{0, 0, 1, 1}, 0.3f, 0.3f},                 // linear
      {kStandardEasing, 0.5f, 0.7756f},           // its value halfway, to four places
      {{0.25f, 0.1f, 0.25f, 1}, 0.5f, 0.8024f},   // the page fade's curve
      {{0.42f, 0, 0.58f, 1}, 0.5f, 0.5f},         // symmetric: half at half
      {{0.3f, -0.5f, 0.7f, 1.5f}, 0.1f, -0.0808f}, // may undershoot
      {kStandardEasing, -1, 0},
      {kStandardEasing, 0, 0},
      {kStandardEasing, 1, 1},
      {kStandardEasing, 2, 1},
  };
  // The 5e-4 tolerance suits four-place expectations. Times below 0 and above 1 give the end
  // values 0 and 1.
  for (const Case& c : cases) EXPECT_NEAR(c.curve(c.t), c.expected, 5e-4f) << c.t;
}

TEST(CubicBezier, RisesMonotonicallyWhenItsControlsDo) {
  float previous = 0;
  // The curve is sampled at a thousand even steps, and each value must not fall below the one
  // before.
  for (int i = 1; i <= 1000; ++i) {
    const float v = kStandardEasing(i / 1000.0f);
    ASSERT_GE(v, previous) << i;
    previous = v;
  }
}

TEST(KeyedAnimations, StartOnFirstSightAndForgetWhatAFrameLeftOut) {
  FakeClock clock;
  KeyedAnimations animations;
  const Animation fade{std::chrono::milliseconds(200), {0, 0, 1, 1}};

  AnimationSample s = animations.sample("page-1", fade, clock.now());
  EXPECT_EQ(s.linear, 0);
  EXPECT_TRUE(s.running);
  animations.end_frame();

  clock.advance_ms(100);
  // 100 of 200 ms on the linear curve gives 0.5.
  EXPECT_FLOAT_EQ(animations.sample("page-1", fade, clock.now()).eased, 0.5f);
  EXPECT_EQ(animations.sample("page-2", fade, clock.now()).linear, 0);  // a new id starts now
  animations.end_frame();

  clock.advance_ms(150);
  s = animations.sample("page-1", fade, clock.now());
  EXPECT_EQ(s.linear, 1);
  // At 250 ms the 200 ms animation is over: linear reads 1 and running is false.
  EXPECT_FALSE(s.running);
  animations.end_frame();  // page-2 was absent from this frame
  // Only page-1 survives, because page-2 went unsampled in the frame just ended.
  EXPECT_EQ(animations.size(), 1u);

  clock.advance_ms(10);
  EXPECT_EQ(animations.sample("page-2", fade, clock.now()).linear, 0);  // so it starts again
}

}  // namespace
}  // namespace nesk::ui
