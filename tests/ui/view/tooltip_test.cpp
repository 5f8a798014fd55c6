/*
 * Checks where a tooltip is placed for a table of anchors in a 400x300 window. It then steps a
 * tooltip timer on a fake clock through four cases: showing after the delay, hiding on a press,
 * switching to another element and leaving early.
 */
#include <gtest/gtest.h>

#include "fake_clock.h"
#include "ui/view/tooltip_placement.h"
#include "ui/view/tooltip_timer.h"

namespace nesk::ui {
namespace {

TEST(TooltipPlacement, HangsUnderTheAnchorAndStaysSixPixelsInside) {
  const Size window{400, 300};
  // The expected rects follow one rule: centred under the anchor with a 12-pixel gap, then kept 6
  // pixels from every edge. Middle: x = 100+18-30 = 88, y = 50+36+12 = 98. At the bottom it flips
  // above, 260-12-20 = 228. With room on neither side it sits at 300-6-20 = 274.
  struct Case {
    const char* where;
    Rect anchor;
    Size tip;
    Rect expected;
  } cases[] = {
      {"middle", {100, 50, 36, 36}, {60, 20}, {88, 98, 60, 20}},
      {"right edge", {360, 50, 36, 36}, {60, 20}, {334, 98, 60, 20}},
      {"left edge", {0, 50, 36, 36}, {60, 20}, {6, 98, 60, 20}},
      {"just fits", {270, 50, 36, 36}, {60, 20}, {258, 98, 60, 20}},
      {"wider than the window", {100, 50, 36, 36}, {500, 20}, {6, 98, 500, 20}},
      {"bottom edge: flips above", {100, 260, 36, 36}, {60, 20}, {88, 228, 60, 20}},
      {"no room either way: pushed up", {100, 10, 36, 280}, {60, 20}, {88, 274, 60, 20}},
      {"taller than the window", {100, 50, 36, 36}, {60, 400}, {88, 6, 60, 400}},
  };
  for (const Case& c : cases) EXPECT_EQ(place_tooltip(c.anchor, c.tip, window), c.expected) << c.where;
}

TEST(TooltipTimer, ShowsAfterTheDelayAndHidesOnLeaveOrPress) {
  FakeClock clock;
  TooltipTimer timer;
  EXPECT_EQ(timer.pointer_over("save", clock.now()), TooltipAction::None);
  EXPECT_EQ(timer.deadline(), clock.now() + std::chrono::milliseconds(500));
  clock.advance_ms(499);
  EXPECT_EQ(timer.pointer_over("save", clock.now()), TooltipAction::None);  // moving within it
  clock.advance_ms(1);
  // Show comes 500 ms after the first pointer_over, so staying on the same key did not restart the
  // deadline.
  EXPECT_EQ(timer.tick(clock.now()), TooltipAction::Show);
  EXPECT_TRUE(timer.shown());
  EXPECT_EQ(timer.tick(clock.now()), TooltipAction::None);

  EXPECT_EQ(timer.pressed(), TooltipAction::Hide);
  clock.advance_ms(2000);
  EXPECT_EQ(timer.pointer_over("save", clock.now()), TooltipAction::None);  // no second show after a press
  EXPECT_FALSE(timer.deadline().has_value());

  EXPECT_EQ(timer.pointer_over("copy", clock.now()), TooltipAction::None);  // another element starts over
  clock.advance_ms(500);
  EXPECT_EQ(timer.tick(clock.now()), TooltipAction::Show);
  EXPECT_EQ(timer.key(), "copy");
  // A new key while the tip is shown hides it at once.
  EXPECT_EQ(timer.pointer_over("undo", clock.now()), TooltipAction::Hide);
  clock.advance_ms(200);
  EXPECT_EQ(timer.pointer_left(), TooltipAction::None);  // left before its delay: nothing showed
  clock.advance_ms(1000);
  EXPECT_EQ(timer.tick(clock.now()), TooltipAction::None);
}

}  // namespace
}  // namespace nesk::ui
