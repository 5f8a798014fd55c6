/*
 * Runs tooltips inside the window core on a fake clock. A 20x20 anchor at top 10 carries a tooltip
 * builder, and helpers move the pointer onto it. Frames are drawn only when one is requested or
 * its timed frame has come. Tests read the tooltip's bounds, whether its colour was painted, and
 * how often it was built.
 */
#include <gtest/gtest.h>

#include "fake_clock.h"
#include "fake_text_measurer.h"
#include "render.h"
#include "ui/view/tooltip_placement.h"
#include "ui/view/window_core.h"

namespace nesk::ui {
namespace {

const Hsla kTip = rgb(0x303030);

class WindowTooltipTest : public ::testing::Test {
 protected:
  WindowTooltipTest() : window_([this](RenderContext&) { return root(); }, measurer_, testing::window_text(), globals_) {
    window_.use_clock(clock_);
    window_.resize({200, 100}, 1);
  }

  Element root() {
    Element root = div().id("root").size_full().items(Align::Start);
    if (!anchor_shown_) return root;
    return std::move(root).child(
        div().id("anchor").size(20).left(px(anchor_x_)).top(px(10)).bg(rgb(0x808080)).tooltip([this] {
          ++built_;
          return div().w(60).h(24).bg(kTip);
        }));
  }

  // A frame for a change the pointer did not make (a key, a timer).
  void next_frame() {
    window_.request_frame();
    window_.render();
  }

  // What the adapter does: a frame once the time the last one asked for has come.
  void frame_if_due() {
    // A due frame_at turns into a frame request; without this the delayed show would never be
    // drawn.
    if (window_.frame_at() && *window_.frame_at() <= clock_.now()) window_.request_frame();
    if (window_.needs_frame()) window_.render();
  }

  // The tip is recognised by its kTip background among the painted quads.
  bool tip_painted() const {
    for (const DrawCommand& c : window_.frame()->painted.list) {
      if (const auto* q = std::get_if<QuadCommand>(&c); q && q->background && *q->background == kTip) return true;
    }
    return false;
  }

  void rest_on_anchor(int ms) {
    window_.render();
    // The pointer goes to the anchor's centre.
    window_.pointer(testing::move(anchor_x_ + 10, 20));
    frame_if_due();
    clock_.advance_ms(ms);
    frame_if_due();
  }

  float anchor_x_ = 20;
  bool anchor_shown_ = true;
  int built_ = 0;
  FakeClock clock_;
  testing::FakeTextMeasurer measurer_;
  Globals globals_;
  WindowCore window_;
};

TEST_F(WindowTooltipTest, ShowsOnlyAfterThePointerRestsForTheDelay) {
  rest_on_anchor(499);
  EXPECT_FALSE(window_.tooltip_bounds());
  EXPECT_FALSE(tip_painted());
  ASSERT_TRUE(window_.frame_at());  // the window waits for the delay, drawing nothing meanwhile

  clock_.advance_ms(1);
  frame_if_due();
  ASSERT_TRUE(window_.tooltip_bounds());
  // Anchor {20,10,20,20} and tip 60x24: the centred x = 20+10-30 = 0 is clamped to 6, and y =
  // 10+20+12 = 42.
  EXPECT_EQ(*window_.tooltip_bounds(), place_tooltip({20, 10, 20, 20}, {60, 24}, {200, 100}));
  EXPECT_TRUE(tip_painted());
  EXPECT_EQ(built_, 1);
}

TEST_F(WindowTooltipTest, HidesWhenThePointerLeaves) {
  rest_on_anchor(500);
  ASSERT_TRUE(window_.tooltip_bounds());
  window_.pointer(testing::move(150, 80));
  EXPECT_TRUE(window_.needs_frame());
  window_.render();
  EXPECT_FALSE(window_.tooltip_bounds());
  EXPECT_FALSE(tip_painted());
}

TEST_F(WindowTooltipTest, HidesOnPressAndStaysHiddenWhileOver) {
  rest_on_anchor(500);
  ASSERT_TRUE(window_.tooltip_bounds());
  window_.pointer(testing::down(30, 20));
  frame_if_due();
  EXPECT_FALSE(window_.tooltip_bounds());
  clock_.advance_ms(1000);
  window_.pointer(testing::move(31, 20));
  frame_if_due();
  EXPECT_FALSE(window_.tooltip_bounds());
}

TEST_F(WindowTooltipTest, IsBuiltAfreshEachTimeItShows) {
  rest_on_anchor(500);
  window_.pointer(testing::move(150, 80));
  frame_if_due();
  window_.pointer(testing::move(30, 20));
  frame_if_due();
  clock_.advance_ms(500);
  frame_if_due();
  EXPECT_TRUE(window_.tooltip_bounds());
  // Leaving and coming back builds the content again instead of reusing it.
  EXPECT_EQ(built_, 2);
}

TEST_F(WindowTooltipTest, StaysInsideTheWindowAtItsEdge) {
  anchor_x_ = 175;
  rest_on_anchor(500);
  ASSERT_TRUE(window_.tooltip_bounds());
  // The centred x would be 175+10-30 = 155. Its right edge at 215 passes the 194 limit, so it is
  // pulled to 134.
  EXPECT_EQ(*window_.tooltip_bounds(), (Rect{200 - 6 - 60, 42, 60, 24}));
}

TEST_F(WindowTooltipTest, StaysWhereItShowedWhenItsElementMoves) {
  rest_on_anchor(500);
  ASSERT_TRUE(window_.tooltip_bounds());
  const Rect shown = *window_.tooltip_bounds();
  anchor_x_ = 28;  // still under the pointer
  next_frame();
  ASSERT_TRUE(window_.tooltip_bounds());
  // The placement is kept from when the tip showed, not recomputed for the moved anchor.
  EXPECT_EQ(*window_.tooltip_bounds(), shown);
  EXPECT_TRUE(tip_painted());
}

TEST_F(WindowTooltipTest, GoesWithItsElementAndComesBackOnlyAfterANewRest) {
  rest_on_anchor(500);
  ASSERT_TRUE(window_.tooltip_bounds());
  anchor_shown_ = false;  // the page changed under the resting pointer
  next_frame();
  EXPECT_FALSE(window_.tooltip_bounds());
  EXPECT_FALSE(tip_painted());

  anchor_shown_ = true;
  next_frame();
  // The anchor coming back under the still pointer is not enough; a new pointer move and a full
  // 500 ms rest are needed.
  EXPECT_FALSE(window_.tooltip_bounds());
  window_.pointer(testing::move(31, 20));
  frame_if_due();
  clock_.advance_ms(500);
  frame_if_due();
  ASSERT_TRUE(window_.tooltip_bounds());
  EXPECT_EQ(*window_.tooltip_bounds(), place_tooltip({20, 10, 20, 20}, {60, 24}, {200, 100}));
}

}  // namespace
}  // namespace nesk::ui
