/*
 * Checks that moving focus by keyboard scrolls each scrolling ancestor just far enough to show the
 * focused row, and that pointer focus does not scroll. The Reveal fixture keeps one Dispatcher and
 * re-renders the nested page after each input. Each render is given the dispatcher's state, so
 * focus and scroll offsets carry from frame to frame. Tests read the list and page offsets and the
 * focused id from the latest frame.
 */
#include "ui/input/scroll_into_view.h"

#include <gtest/gtest.h>

#include <string>

#include "render.h"
#include "ui/input/dispatcher.h"
#include "ui/input/focus_order.h"

namespace nesk::ui {
namespace {

constexpr std::uint32_t kTab = 0x09;
constexpr std::uint32_t kDown = 0x28;

// Ten 30 px tab stops in a 100 px scrolling box (200 px to scroll) under an 80 px header, all
// in a 150 px scrolling page with a 50 px footer: 80 px more to scroll there.
Element page(std::function<void(const KeyDownEvent&, EventContext&)> on_key = nullptr) {
  // shrink(0) holds the list at 100 px, although the page's children total 230 px inside 150.
  Element rows = div().id("list").h(100).shrink(0).overflow_y_scroll();
  for (std::uint64_t i = 0; i < 10; ++i) rows = std::move(rows).child(div().id(ElementId("row", i)).h(30).tab_stop());
  Element root = div().items(Align::Start).child(div().id("page").w(50).h(150).overflow_y_scroll()
      .child(div().h(80)).child(std::move(rows)).child(div().h(50)));
  if (on_key) root = std::move(root).on_key_down(Phase::Bubble, std::move(on_key));
  return root;
}

struct Offsets {
  float list, page;
  bool operator==(const Offsets&) const = default;
};

class Reveal : public ::testing::Test {
 protected:
  Offsets offsets() const {
    return {frame_.tree.node(frame_.tree.find("list")).scroll_offset,
            frame_.tree.node(frame_.tree.find("page")).scroll_offset};
  }
  std::string focused() const {
    const int n = find_focused(frame_.tree, dispatcher_.state().focused);
    return n < 0 ? "" : frame_.tree.node(n).data->id->text();
  }
  void next_frame() {
    // Rendering with the dispatcher's state carries focus and offsets over, and frame_painted then
    // reports the new frame back to the dispatcher.
    frame_ = testing::render(page(on_key_), dispatcher_.state());
    dispatcher_.frame_painted(frame_);
  }

  std::function<void(const KeyDownEvent&, EventContext&)> on_key_;
  Dispatcher dispatcher_;
  Frame frame_ = testing::render(page());
};

TEST_F(Reveal, TabScrollsTheFocusedChildIntoViewByAsLittleAsItTakes) {
  // Worked example for row-3: in the list it spans 90..120, so the list scrolls 20 to bring it to
  // 70..100. In the page that is 80+70 = 150..180, so the page needs 30. After wrapping back to
  // row-0, only the list returns to 0.
  struct Step {
    bool backwards;
    std::string row;
    Offsets offsets;
  } steps[] = {
      {false, "row-0", {0, 0}},    {false, "row-1", {0, 0}},    {false, "row-2", {0, 20}},
      {false, "row-3", {20, 30}},  {false, "row-9", {200, 30}},  // after five more Tabs
      {false, "row-0", {0, 30}},   {true, "row-9", {200, 30}},  {true, "row-8", {200, 30}},
      {true, "row-6", {180, 30}},  // after another
  };
  for (const Step& s : steps) {
    // Tab is pressed until focus reaches the step's row, so one step can stand for several
    // presses.
    do {
      dispatcher_.key_down(frame_, kTab, {.shift = s.backwards}, false);
      next_frame();
    } while (focused() != s.row);
    EXPECT_EQ(offsets(), s.offsets) << s.row;
    // Wholly inside both views.
    const Rect row = frame_.tree.node(frame_.tree.find(s.row)).bounds;
    EXPECT_GE(row.y, 0);
    EXPECT_LE(row.bottom(), 150);
  }
}

TEST_F(Reveal, AFocusMoveAListenerAsksForAfterAKeyScrollsToo) {
  on_key_ = [](const KeyDownEvent& e, EventContext& cx) {
    // The nested global_id calls name row-5 by the path from 0 through page and list.
    if (e.key == "down") cx.focus(FocusKey{FocusKey::Kind::Element, global_id(global_id(global_id(0, "page"), "list"),
                                                                               ElementId("row", 5))});
  };
  next_frame();
  dispatcher_.key_down(frame_, kDown, {}, false);
  // The listener's focus request asks for a new frame, and take_redraw reports that request.
  EXPECT_TRUE(dispatcher_.take_redraw());
  next_frame();
  EXPECT_EQ(focused(), "row-5");
  // Row-5 spans 150..180 in the list, so the list scrolls 80 to end it at 100. The list's 80..180
  // in the page then needs the page scrolled 30.
  EXPECT_EQ(offsets(), (Offsets{80, 30}));
}

TEST_F(Reveal, APointerPressFocusesWithoutScrolling) {
  dispatcher_.pointer(frame_, testing::down(10, 145));  // row 2, cut off by the page
  next_frame();
  EXPECT_EQ(focused(), "row-2");
  // Row-2 reaches 170, past the page's 150 px bottom, yet both offsets stay 0.
  EXPECT_EQ(offsets(), (Offsets{0, 0}));
}

TEST_F(Reveal, WheelTurnsSinceTheFrameCountWhenTheFocusMoves) {
  dispatcher_.key_down(frame_, kTab, {}, false);  // row 0
  next_frame();
  // The point (10, 100) lies inside the list, which starts at y 80 in the page.
  dispatcher_.wheel(frame_, {10, 100}, 100);  // the list, to 100, before any frame shows it
  dispatcher_.key_down(frame_, kTab, {}, false);  // row 1 lies above the view now
  next_frame();
  EXPECT_EQ(focused(), "row-1");
  // The unpainted offset of 100 counts. Row-1, at 30..60, lies above that view, so the list comes
  // back only to 30.
  EXPECT_EQ(offsets(), (Offsets{30, 0}));
}

}  // namespace
}  // namespace nesk::ui
