#include <gtest/gtest.h>

#include "fake_clock.h"
#include "ui/text/caret_blink.h"
#include "ui/text/text_scroll.h"

namespace nesk::ui {
namespace {

TEST(TextScroll, KeepsTheCaretInViewWithTheLeastMove) {
  struct Case {
    float offset, caret_x, text_width, expected;
  } cases[] = {
      {0, 50, 300, 0},      // in view: unchanged
      {0, 150, 300, 51},    // past the right edge: just enough to show it and its 1 px width
      {120, 100, 300, 100}, // before the left edge
      {200, 290, 290, 191}, // text shrank: no room left empty after its end
      {40, 30, 60, 0},      // text now fits: back to the start
      {-5, 0, 10, 0},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(keep_caret_visible(c.offset, c.caret_x, 1, 100, c.text_width), c.expected)
        << c.offset << " " << c.caret_x;
  }
}

TEST(CaretBlink, ShowsSolidAfterARestartThenAlternates) {
  FakeClock clock;
  CaretBlink blink(std::chrono::milliseconds(500));
  blink.restart(clock.now());
  const Instant start = clock.now();
  struct Case {
    int ms;
    bool visible;
    int next_change_ms;
  } cases[] = {{0, true, 500}, {499, true, 500}, {500, false, 1000}, {999, false, 1000}, {1000, true, 1500}};
  for (const Case& c : cases) {
    const Instant at = start + std::chrono::milliseconds(c.ms);
    EXPECT_EQ(blink.visible(at), c.visible) << c.ms;
    EXPECT_EQ(blink.next_change(at), start + std::chrono::milliseconds(c.next_change_ms)) << c.ms;
  }
  clock.advance_ms(700);
  blink.restart(clock.now());
  EXPECT_TRUE(blink.visible(clock.now() + std::chrono::milliseconds(100)));
}

}  // namespace
}  // namespace nesk::ui
