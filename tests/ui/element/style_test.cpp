/*
 * Builds ElementTrees from an element and an InteractionState and checks the resolved style:
 * hover, pressed and keyboard focus refinements layered over the base style, each refinement
 * setter replacing its slot whole, global ids scoped by their parents' ids, and text style
 * inherited down the tree. The last test goes through the Dispatcher and render to show that a
 * hover reaches the style only in a frame rendered from the dispatcher's state.
 */
#include "ui/element/element_tree.h"

#include <gtest/gtest.h>

#include "render.h"
#include "ui/input/dispatcher.h"

namespace nesk::ui {
namespace {

// Four distinct colours, so each case's outcome tells which refinement applied.
const Hsla kRest = rgb(0x111111);
const Hsla kHover = rgb(0x222222);
const Hsla kPressed = rgb(0x333333);
const Hsla kAccent = rgb(0x3366FF);

// The border is 1 px and transparent at rest, so the focus refinement only has to change its
// colour.
Element button(std::string id) {
  return div().id(std::move(id)).tab_stop().bg(kRest).border(1).border_colour(rgb(0).opacity(0))
      .hover(StyleRefinement().bg(kHover))
      .pressed(StyleRefinement().bg(kPressed))
      .focus_visible(StyleRefinement().border_colour(kAccent));
}

InteractionState make_state(std::vector<GlobalId> hovered, std::vector<GlobalId> pressed,
                            std::optional<FocusKey> focused, bool keyboard_input) {
  InteractionState state;
  state.hovered = std::move(hovered);
  state.pressed = std::move(pressed);
  state.focused = focused;
  state.keyboard_input = keyboard_input;
  return state;
}

const Style& style_of(const ElementTree& tree, const std::string& id) { return tree.node(tree.find(id)).data->style; }

TEST(StyleSlots, StatesApplyTheirRefinementOnly) {
  // Read from a probe tree built from the same element, so it equals the key the trees below give
  // "b".
  FocusKey focus_key{FocusKey::Kind::Element, 0};
  {
    ElementTree probe(div().child(button("b")), {}, testing::window_text());
    focus_key = *probe.node(probe.find("b")).focus_key;
  }
  // "b" sits under the unnamed root div, so its global id is derived from 0 and its own id.
  const GlobalId id = global_id(0, "b");
  struct Case {
    const char* name;
    InteractionState state;
    Hsla background;
    Hsla border;
  } cases[] = {
      {"rest", {}, kRest, rgb(0).opacity(0)},
      {"hover", make_state({id}, {}, {}, false), kHover, rgb(0).opacity(0)},
      {"hover and pressed", make_state({id}, {id}, {}, false), kPressed, rgb(0).opacity(0)},
      {"pressed, pointer gone", make_state({}, {id}, {}, false), kPressed, rgb(0).opacity(0)},
      {"focus from the mouse", make_state({}, {}, focus_key, false), kRest, rgb(0).opacity(0)},
      {"focus from the keyboard", make_state({}, {}, focus_key, true), kRest, kAccent},
  };
  for (const Case& c : cases) {
    const ElementTree tree(div().child(button("b")), c.state, testing::window_text());
    EXPECT_EQ(style_of(tree, "b").background, c.background) << c.name;
    EXPECT_EQ(style_of(tree, "b").border_color, c.border) << c.name;
  }
}

// The second hover refinement replaces the first whole: the hover background and the border width
// of 2 are both lost.
TEST(StyleSlots, EachSetterReplacesItsSlotWhole) {
  const GlobalId id = global_id(0, "b");
  const ElementTree tree(div().child(div().id("b").bg(kRest)
                                         .hover(StyleRefinement().bg(kHover).border(2))
                                         .hover(StyleRefinement().border_colour(kAccent))),
                         make_state({id}, {}, {}, false), testing::window_text());
  EXPECT_EQ(style_of(tree, "b").background, kRest);  // the first hover colour is gone
  EXPECT_EQ(style_of(tree, "b").border_color, kAccent);
  // The base style never set a border width, so the widths stay empty.
  EXPECT_EQ(style_of(tree, "b").border_widths, Edges{});
}

// The ring sets widths and radii, not just a colour, on an element focused through a FocusHandle.
TEST(StyleSlots, AFocusRingChangesWidthsAndRadii) {
  FocusHandle handle;
  InteractionState state;
  state.focused = handle.key();
  state.keyboard_input = true;
  const StyleRefinement ring = StyleRefinement().border(1).rounded(9999).border_colour(kAccent);
  const ElementTree tree(div().child(div().id("slider").track_focus(handle).focus_visible(ring)), state,
                         testing::window_text());
  EXPECT_EQ(style_of(tree, "slider").border_widths, Edges::all(1));
  EXPECT_EQ(style_of(tree, "slider").radii, Corners::all(9999));
}

TEST(StyleSlots, IdsScopeStateToTheirSubtree) {
  // Two "close" buttons in different parents are different elements.
  const GlobalId first = global_id(global_id(0, "left"), "close");
  const ElementTree tree(div().child(div().id("left").child(button("close")))
                             .child(div().id("right").child(button("close"))),
                         make_state({first}, {}, {}, false), testing::window_text());
  const int left_close = tree.node(tree.find("left")).children[0];
  const int right_close = tree.node(tree.find("right")).children[0];
  EXPECT_EQ(tree.node(left_close).data->style.background, kHover);
  EXPECT_EQ(tree.node(right_close).data->style.background, kRest);
  // The numbered id reads as "tool-1" yet gives another global id than the text id "tool-1".
  EXPECT_NE(global_id(0, ElementId("tool", 1)), global_id(0, "tool-1"));
  EXPECT_EQ(ElementId("tool", 1).text(), "tool-1");
}

// The inner div inherits the colour and family and overrides size and weight; its text child gets
// the resolved font.
TEST(StyleSlots, TextStyleIsInheritedUntilSet) {
  const ElementTree tree(div().text_colour(kAccent).text_size(13).font_family("Manrope")
                             .child(div().id("inner").text_size(12).font_weight(500).child("x")),
                         {}, testing::window_text());
  const ResolvedText& t = tree.node(tree.find("inner")).text;
  EXPECT_EQ(t.font, (Font{"Manrope", 12, 500}));
  EXPECT_EQ(t.color, kAccent);
  EXPECT_EQ(tree.node(tree.node(tree.find("inner")).children[0]).text.font, t.font);
}

TEST(StyleSlots, HoverShowsInTheNextFrame) {
  Frame frame = testing::render(div().items(Align::Start).child(button("b").size(20)));
  Dispatcher dispatcher;
  // The point 5,5 lies in the 20 px button at the window's corner.
  dispatcher.pointer(frame, testing::move(5, 5));
  ASSERT_TRUE(dispatcher.take_redraw());
  // take_redraw reports a pending redraw once and clears it.
  EXPECT_FALSE(dispatcher.take_redraw());
  frame = testing::render(div().items(Align::Start).child(button("b").size(20)), dispatcher.state());
  EXPECT_EQ(style_of(frame.tree, "b").background, kHover);
}

}  // namespace
}  // namespace nesk::ui
