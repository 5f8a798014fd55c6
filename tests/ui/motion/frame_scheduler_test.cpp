/*
 * Checks FrameScheduler, which wants a frame for pending animation requests, before-frame
 * callbacks or unexpired per-view redraw windows. Its begin_frame uses up those requests and
 * returns the views to redraw. Also checks HoverTransitions, which moves a per-key hover progress
 * between 0 and 1 over a fixed duration and curve.
 */
#include "ui/motion/frame_scheduler.h"

#include <gtest/gtest.h>

#include "fake_clock.h"
#include "ui/motion/hover_transitions.h"

namespace nesk::ui {
namespace {

using std::chrono::milliseconds;

TEST(FrameScheduler, AnimationFramesAreAskedForOneAtATime) {
  FakeClock clock;
  FrameScheduler frames;
  EXPECT_FALSE(frames.frame_wanted(clock.now()));
  frames.request_animation_frame();
  EXPECT_TRUE(frames.frame_wanted(clock.now()));
  // An animation request alone names no views, and beginning the frame clears it.
  EXPECT_TRUE(frames.begin_frame(clock.now()).empty());
  EXPECT_FALSE(frames.frame_wanted(clock.now()));
}

TEST(FrameScheduler, BeforeFrameCallbacksRunOnceAndTheirOwnWaitAFrame) {
  FakeClock clock;
  FrameScheduler frames;
  std::vector<int> ran;
  frames.before_next_frame([&] {
    ran.push_back(1);
    // A callback added while callbacks run waits for the following frame, so another frame is
    // still wanted.
    frames.before_next_frame([&] { ran.push_back(2); });
  });
  EXPECT_TRUE(frames.frame_wanted(clock.now()));
  (void)frames.begin_frame(clock.now());
  EXPECT_EQ(ran, (std::vector<int>{1}));
  EXPECT_TRUE(frames.frame_wanted(clock.now()));
  (void)frames.begin_frame(clock.now());
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_FALSE(frames.frame_wanted(clock.now()));
}

TEST(FrameScheduler, RedrawsAViewForItsWindowIncludingTheLastFrame) {
  FakeClock clock;
  FrameScheduler frames;
  frames.redraw_for(7, milliseconds(150), clock.now());
  frames.redraw_for(3, milliseconds(50), clock.now());
  // Both windows are open. The ids come back as {3, 7}, not in the order they were asked for.
  EXPECT_EQ(frames.begin_frame(clock.now()), (std::vector<ViewId>{3, 7}));
  clock.advance_ms(100);
  // At 100 ms view 3's 50 ms window has passed, while view 7's 150 ms window has not.
  EXPECT_EQ(frames.begin_frame(clock.now()), (std::vector<ViewId>{7}));
  frames.redraw_for(7, milliseconds(10), clock.now());  // a shorter request keeps the longer window
  clock.advance_ms(50);
  EXPECT_TRUE(frames.frame_wanted(clock.now()));
  // At exactly 150 ms view 7 is drawn once more: a window includes its end.
  EXPECT_EQ(frames.begin_frame(clock.now()), (std::vector<ViewId>{7}));
  clock.advance_ms(1);
  EXPECT_FALSE(frames.frame_wanted(clock.now()));
  EXPECT_TRUE(frames.begin_frame(clock.now()).empty());
}

TEST(HoverTransitions, FadeOverTheDurationAndTurnBackFromWhereTheyAre) {
  FakeClock clock;
  HoverTransitions fades(milliseconds(100), {0, 0, 1, 1});
  // A HoverKey pairs an id with a number, and the same id with another number is tracked apart.
  const HoverKey button{"close", 1};
  const HoverKey same_id_other_view{"close", 2};
  EXPECT_EQ(fades.progress(button, clock.now()), 0);

  fades.set_hovered(button, true, clock.now());
  clock.advance_ms(60);
  EXPECT_FLOAT_EQ(fades.progress(button, clock.now()), 0.6f);
  EXPECT_EQ(fades.progress(same_id_other_view, clock.now()), 0);
  fades.set_hovered(button, true, clock.now());  // hovering again does not restart
  EXPECT_FLOAT_EQ(fades.progress(button, clock.now()), 0.6f);

  fades.set_hovered(button, false, clock.now());
  clock.advance_ms(50);
  // The fade out starts from 0.6 and takes the full 100 ms, so halfway it reads 0.3.
  EXPECT_FLOAT_EQ(fades.progress(button, clock.now()), 0.3f);
  EXPECT_TRUE(fades.moving(button, clock.now()));
  clock.advance_ms(50);
  EXPECT_EQ(fades.progress(button, clock.now()), 0);
  EXPECT_FALSE(fades.moving(button, clock.now()));
}

TEST(HoverTransitions, ImmediateChangesJump) {
  FakeClock clock;
  HoverTransitions fades;
  const HoverKey key{"tool-3", 9};
  // The fourth argument true sets the end value at once.
  fades.set_hovered(key, true, clock.now(), true);
  EXPECT_EQ(fades.progress(key, clock.now()), 1);
  EXPECT_FALSE(fades.moving(key, clock.now()));
  fades.set_hovered(key, false, clock.now(), true);
  EXPECT_EQ(fades.progress(key, clock.now()), 0);
}

}  // namespace
}  // namespace nesk::ui
