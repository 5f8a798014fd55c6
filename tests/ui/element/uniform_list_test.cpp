/*
 * Drives uniform_list through a real WindowCore and through plan_rows directly. The ListWindow
 * fixture rebuilds the same 20,000-row tree on every render. Each test scrolls, points, tabs or
 * presses arrows, then reads the last frame: the offset, the indices of the built rows, row
 * bounds, focus and text commands. Only rows near the view are expected to be built, plus the
 * focused row and its neighbours. Each row must sit at its index times the row height less the
 * offset. Every input helper calls settle, so frames the window asks for are drawn before anything
 * is checked.
 */
#include "ui/element/uniform_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_text_measurer.h"
#include "render.h"
#include "ui/view/window_core.h"

namespace nesk::ui {
namespace {

constexpr std::size_t kRows = 20000;
constexpr float kRowHeight = 20;
constexpr float kView = 100;  // five rows
// The largest offset: 400000 px of rows less the 100 px view, 399900, where the last row's bottom
// meets the view's.
constexpr float kEnd = kRows * kRowHeight - kView;
// Windows virtual-key codes for Tab, Down and Up, the form key_down takes.
constexpr std::uint32_t kTab = 0x09;
constexpr std::uint32_t kDown = 0x28;
constexpr std::uint32_t kUp = 0x26;

// A window showing a 100 px list of 20,000 focusable folders; arrow keys on a row move the
// focus as a listener would.
class ListWindow : public ::testing::Test {
 protected:
  // The root callback runs on each render, so a change to list_height_ shows at the next frame.
  ListWindow() : window_([this](RenderContext&) { return root(); }, measurer_, testing::window_text(), globals_) {
    window_.resize({400, 300}, 1);
  }

  Element root() {
    // Each row is a tab stop whose listener records its own index, so a test can tell whose
    // listener got a key.
    Element list = uniform_list("folders", kRows, kRowHeight, [this](std::size_t i) {
      return div().flex_row().tab_stop().child("Folder " + std::to_string(i))
          .on_key_down(Phase::Bubble, [this, i](const KeyDownEvent& e, EventContext& cx) {
            keys_.push_back(i);
            if (e.key == "down") cx.focus_next();
            if (e.key == "up") cx.focus_previous();
          });
    });
    // With a height the view is a fixed 100 px; once list_height_ is reset the list grows to fill
    // the root.
    if (list_height_) {
      list = std::move(list).h(*list_height_);
    } else {
      list = std::move(list).grow();
    }
    return div().id("root").items(Align::Start).child(std::move(list).w(200));
  }

  const Frame& frame() const { return *window_.frame(); }
  int list_node() const { return frame().tree.find("folders"); }
  float offset() const { return frame().tree.node(list_node()).scroll_offset; }
  // The indices of the rows the frame built, in tree order.
  std::vector<std::size_t> built() const {
    std::vector<std::size_t> rows;
    for (const Node& n : frame().tree.nodes()) {
      // Rows carry the id name row with their index; nodes without an id are skipped.
      if (n.data->id && n.data->id->name == "row") rows.push_back(*n.data->id->index);
    }
    return rows;
  }
  const Node* row(std::size_t i) const {
    const int n = frame().tree.find("row-" + std::to_string(i));
    return n < 0 ? nullptr : &frame().tree.node(n);
  }
  std::optional<std::size_t> focused_row() const {
    for (const std::size_t i : built()) {
      if (window_.interaction().is_focused(row(i)->focus_key)) return i;
    }
    return std::nullopt;
  }
  std::size_t text_commands() const {
    std::size_t count = 0;
    // Each built row paints its label as one text command, so this count equals the rows painted.
    for (const DrawCommand& c : frame().painted.list) count += std::holds_alternative<TextCommand>(c);
    return count;
  }
  // Wheels by `delta` and draws every frame that asks.
  void wheel(float delta) {
    window_.wheel({10, 10}, delta);
    settle();
  }
  void key(std::uint32_t vk, bool shift = false) {
    window_.key_down(vk, {.shift = shift}, false);
    settle();
  }
  void settle() {
    // Capped at four frames so a window that keeps asking cannot hang the test.
    for (int i = 0; i < 4 && window_.needs_frame(); ++i) window_.render();
  }

  std::optional<float> list_height_ = kView;
  std::vector<std::size_t> keys_;
  testing::FakeTextMeasurer measurer_;
  Globals globals_;
  // Declared last: members are built in order, so measurer_ and globals_ exist before window_'s
  // constructor gets them.
  WindowCore window_;
};

std::vector<std::size_t> range(std::size_t first, std::size_t end) {
  std::vector<std::size_t> v;
  for (std::size_t i = first; i < end; ++i) v.push_back(i);
  return v;
}

TEST_F(ListWindow, BuildsAndPaintsOnlyTheRowsNearTheViewEachInItsPlace) {
  struct Case {
    float scrolled;
    float offset;
    std::size_t first, end;  // the rows built: the view's and two more each side
  } cases[] = {
      {0, 0, 0, 7},
      {1000, 1000, 48, 57},
      {1010, 1010, 48, 58},
      {kEnd, kEnd, 19993, 20000},
      {1e9f, kEnd, 19993, 20000},
  };
  // At 1010 the view spans rows 50 to 55, both partly shown, so two of overscan each side give 48
  // up to 58; 1e9 clamps to kEnd.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scrolled);
    window_.render();
    // Scrolling to the top first makes each case's delta an absolute offset.
    wheel(-1e9f);
    wheel(c.scrolled);
    EXPECT_EQ(offset(), c.offset);
    EXPECT_EQ(built(), range(c.first, c.end));
    EXPECT_EQ(text_commands(), c.end - c.first);
    for (std::size_t i = c.first; i < c.end; ++i) {
      EXPECT_EQ(row(i)->bounds, (Rect{0, static_cast<float>(i) * kRowHeight - c.offset, 200, kRowHeight})) << i;
    }
  }
  // 19999 times 20 less 399900 is 80, so the last row spans 80 to 100.
  EXPECT_EQ(row(kRows - 1)->bounds.bottom(), kView);  // the last row ends the range
  EXPECT_EQ(frame().tree.node(list_node()).scroll_max, kEnd);
}

TEST_F(ListWindow, WheelTravelsTheWholeRangeAndBack) {
  window_.render();
  float expected = 0;
  for (int turn = 0; turn < 200; ++turn) {
    wheel(2345);
    // 171 turns of 2345 pass 399900, so the offset stays at kEnd from then on.
    expected = std::min(expected + 2345, kEnd);
    ASSERT_EQ(offset(), expected);
    ASSERT_LE(built().size(), 10u);
    const std::size_t top = static_cast<std::size_t>(expected / kRowHeight);
    // The top row keeps its exact place: at offset 2345 row 117 starts at y -5.
    ASSERT_EQ(row(top)->bounds.y, static_cast<float>(top) * kRowHeight - expected);
  }
  EXPECT_EQ(offset(), kEnd);
  EXPECT_NE(row(kRows - 1), nullptr);
  wheel(-1e9f);
  EXPECT_EQ(offset(), 0);
  EXPECT_EQ(built(), range(0, 7));
}

TEST_F(ListWindow, BuiltRowsTakeThePointerAndTheFocus) {
  window_.render();
  wheel(1010);
  window_.pointer(testing::move(10, 50));  // 1060 px into the list: row 53
  EXPECT_TRUE(window_.interaction().is_hovered(row(53)->global_id));
  window_.pointer(testing::down(10, 50));
  window_.pointer(testing::up(10, 50));
  EXPECT_EQ(focused_row(), 53u);
  // A press does not scroll: row 50, half hidden above, keeps its place when clicked.
  window_.pointer(testing::down(10, 5));
  settle();
  // 1010 plus y 5 is 1015, inside row 50's 1000 to 1020; the press moves focus without scrolling.
  EXPECT_EQ(focused_row(), 50u);
  EXPECT_EQ(offset(), 1010);
}

TEST_F(ListWindow, TabToARowOutOfViewScrollsItInEitherWay) {
  window_.render();
  window_.pointer(testing::down(10, 90));  // row 4, the last one shown
  struct Step {
    bool backwards;
    std::size_t row;
    float offset;
  } steps[] = {{false, 5, 20}, {false, 6, 40}, {true, 5, 40}, {true, 4, 40},
               {true, 3, 40},  {true, 2, 40},  {true, 1, 20}, {true, 0, 0}};
  // Focus scrolls the least needed: row 5 ends at 120, so the offset becomes 20; rows 5 to 2 lie
  // within 40 to 140 and keep 40; row 1 at 20 pulls the offset to 20.
  for (const Step& s : steps) {
    key(kTab, s.backwards);
    EXPECT_EQ(focused_row(), s.row);
    EXPECT_EQ(offset(), s.offset) << s.row;
  }
}

TEST_F(ListWindow, AFocusedRowScrolledAwayKeepsItsKeysAndTheNextRowComesIntoView) {
  window_.render();
  window_.pointer(testing::down(10, 90));  // row 4
  wheel(10000);  // far below it
  ASSERT_NE(row(4), nullptr);  // still built, with its neighbours, but out of sight
  EXPECT_NE(row(3), nullptr);
  EXPECT_NE(row(5), nullptr);
  for (const Hitbox& h : frame().painted.hitboxes) EXPECT_NE(h.node, frame().tree.find("row-4"));
  // Ten rows near the view plus the focused row and its two neighbours.
  EXPECT_LE(built().size(), 13u);

  key(kDown);  // the row's own listener moves the focus on: row 5 comes down into view
  EXPECT_EQ(keys_, std::vector<std::size_t>{4});
  EXPECT_EQ(focused_row(), 5u);
  // Coming from below, row 5 is aligned to the view's top: 5 times 20.
  EXPECT_EQ(offset(), 100);

  window_.pointer(testing::down(10, 90));  // row 9
  wheel(-1e9f);  // now it lies below the view
  key(kTab);
  EXPECT_EQ(focused_row(), 10u);
  // Row 10 lies below, so its bottom meets the view's: 11 times 20 less 100.
  EXPECT_EQ(offset(), 11 * kRowHeight - kView);
}

TEST_F(ListWindow, ArrowsWalkTheFocusDownAndUpThroughTheList) {
  window_.render();
  window_.pointer(testing::down(10, 10));  // row 0
  for (int i = 0; i < 300; ++i) key(kDown);
  EXPECT_EQ(focused_row(), 300u);
  // Going down aligns the new row's bottom, 301 times 20 less 100 is 5920; going up aligns row
  // 200's top, 4000.
  EXPECT_EQ(offset(), 301 * kRowHeight - kView);
  EXPECT_LE(built().size(), 10u);
  for (int i = 0; i < 100; ++i) key(kUp);
  EXPECT_EQ(focused_row(), 200u);
  EXPECT_EQ(offset(), 200 * kRowHeight);
}

TEST_F(ListWindow, AListSizedByItsParentFillsItsViewFromItsSecondFrame) {
  struct Case {
    Size window;
    bool second_frame_asked;  // the first frame's guess was too short
    std::size_t built;        // rows built once the view is known
  } cases[] = {{{400, 300}, false, 17}, {{400, 3000}, true, 152}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window.height);
    // A grown list builds from a guessed view first and asks a second frame only when that guess
    // was short; 17 is 15 rows in 300 px plus two, and 152 is 150 plus two.
    list_height_.reset();
    window_.resize(c.window, 1);
    window_.render();
    EXPECT_EQ(window_.needs_frame(), c.second_frame_asked);
    window_.render();
    EXPECT_EQ(built().size(), c.built);
    EXPECT_FALSE(window_.needs_frame());
  }
}

TEST(UniformListPlan, BuildsTheViewWithOverscanAndTheFocusedRowWithItsNeighbours) {
  struct Case {
    std::size_t count;
    float offset, viewport;
    std::optional<std::size_t> focused;
    std::vector<std::size_t> indices;
  } cases[] = {
      {100, 0, 50, std::nullopt, {0, 1, 2, 3, 4, 5, 6}},
      {100, 35, 50, std::nullopt, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},  // rows 3 to 8 seen
      {100, 35, 50, 50, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 49, 50, 51}},
      {100, 35, 50, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {100, 0, 50, 99, {0, 1, 2, 3, 4, 5, 6, 98, 99}},
      {100, 5000, 50, std::nullopt, {93, 94, 95, 96, 97, 98, 99}},  // past the end: clamped
      {3, 0, 50, std::nullopt, {0, 1, 2}},
      {0, 0, 50, std::nullopt, {}},
  };
  // With 10 px rows, offset 35 and a 50 px view show rows 3 to 8, widened to 1 to 10; focus adds
  // its row and existing neighbours, so 99 adds only 98; offset 5000 clamps to 950.
  for (const Case& c : cases) {
    EXPECT_EQ(plan_rows(c.count, 10, c.offset, c.viewport, c.focused).indices, c.indices)
        << c.count << " " << c.offset;
  }
}

}  // namespace
}  // namespace nesk::ui
