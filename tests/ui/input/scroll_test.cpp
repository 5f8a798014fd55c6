/*
 * Checks wheel scrolling of one overflow_y_scroll list. The dispatcher keeps each element's offset
 * in its state. Rendering with that state moves the rows, and hit-testing sees them where they
 * moved. Turns made before a re-render add up.
 */
#include <gtest/gtest.h>

#include "render.h"
#include "ui/input/dispatcher.h"

namespace nesk::ui {
namespace {

// A 100 px high list of ten 30 px rows: 200 px to scroll.
Element list() {
  Element rows = div().id("list").h(100).overflow_y_scroll();
  for (std::uint64_t i = 0; i < 10; ++i) rows = std::move(rows).child(div().id(ElementId("row", i)).h(30));
  return div().items(Align::Start).child(std::move(rows).w(50));
}

float row_y(const Frame& frame, int i) { return frame.tree.node(frame.tree.find("row-" + std::to_string(i))).bounds.y; }

TEST(Scroll, WheelMovesContentWithinItsRangeAndTheOffsetOutlivesTheFrame) {
  Frame frame = testing::render(list());
  Dispatcher dispatcher;
  struct Step {
    float delta;
    float first_row_y;
  } steps[] = {{-40, 0}, {45, -45}, {1000, -200}, {-50, -150}};
  for (const Step& step : steps) {
    dispatcher.wheel(frame, {10, 10}, step.delta);
    frame = testing::render(list(), dispatcher.state());
    EXPECT_EQ(row_y(frame, 0), step.first_row_y) << step.delta;
  }
  // Row 9 starts at 270 in the content, minus the 150 offset, giving 120.
  EXPECT_EQ(row_y(frame, 9), 120);
}

TEST(Scroll, RowsScrolledAwayTakeNoPointerAndOthersTakeTheirPlace) {
  Frame frame = testing::render(list());
  Dispatcher dispatcher;
  dispatcher.wheel(frame, {10, 10}, 60);
  frame = testing::render(list(), dispatcher.state());
  dispatcher.pointer(frame, testing::move(10, 5));
  // Scrolled by 60, the point at y 5 meets content y 65, which falls in row 2 (60..90).
  EXPECT_TRUE(dispatcher.state().is_hovered(frame.tree.node(frame.tree.find("row-2")).global_id));
  EXPECT_FALSE(dispatcher.state().is_hovered(frame.tree.node(frame.tree.find("row-0")).global_id));
}

TEST(Scroll, TurnsBeforeTheNextFrameAddUp) {
  Frame frame = testing::render(list());
  Dispatcher dispatcher;
  dispatcher.wheel(frame, {10, 10}, 30);
  dispatcher.wheel(frame, {10, 10}, 30);
  frame = testing::render(list(), dispatcher.state());
  EXPECT_EQ(row_y(frame, 0), -60);
}

TEST(Scroll, WheelOutsideTheListScrollsNothing) {
  Frame frame = testing::render(list());
  Dispatcher dispatcher;
  dispatcher.wheel(frame, {200, 10}, 60);
  EXPECT_FALSE(dispatcher.take_redraw());
  // A turn over no scroller stores no offset and asks for no redraw.
  EXPECT_TRUE(dispatcher.state().scroll_offsets.empty());
}

}  // namespace
}  // namespace nesk::ui
