/*
 * Renders a test scene into a frame, builds an AccessTree over it with a 400 by 300 viewport, and
 * checks fragment order, navigation, stable keys, hit testing and focus. The same trees are then
 * reduced by access_state and compared by access_events to check the events told between two
 * frames. Scene holds every input as a field so a test changes one and rebuilds. Shot pairs a
 * rendered frame with its tree. scrolled builds the interaction state that scrolls the list, using
 * the global id read from a first render.
 */
#include "ui/access/access_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access_lines.h"
#include "render.h"
#include "ui/access/access_events.h"
#include "ui/element/uniform_list.h"
#include "ui/input/dispatcher.h"

// The fragments assistive technology sees in a frame, and the events between two frames.
namespace nesk::ui {
namespace {

using testing::access_lines;

// A window with a titled card of controls, a long list scrolled a little, and plain layout
// containers around them that carry neither role nor name.
struct Scene {
  // on, glass and chosen feed the switch's toggle, the slider's value and the selected radio;
  // title names the card; second_page swaps all the card's controls for one button.
  bool on = false;
  float glass = 40;
  int chosen = 0;
  std::string title = "Card";
  bool second_page = false;

  Element build() const {
    // Role and label make the card a fragment; the id "card" is what Shot::find looks for.
    Element card = div().id("card").role(Role::Group).label(title).flex_col();
    if (second_page) {
      // Replacing the card's whole content is what the structure-change test relies on.
      card = std::move(card).child(div().id("other").role(Role::Button).label("Other").size(20).on_click([](auto&, auto&) {}));
    } else {
      // The glass slider has no role set yet is reported as a Slider, and "no-handler" has a role
      // but no click handler, which the tree reports as disabled.
      card = std::move(card)
                 .child(div().child(div().id("switch").role(Role::Switch).label("Cursor").toggled(on).tab_stop().size(20).on_click(
                     [](auto&, auto&) {})))
                 .child(div().id("glass").tab_stop().label("Glass").slider({glass, 0, 100, 1}, [](float) {}).size(20))
                 .child(div().id("no-handler").role(Role::Button).label("Dead").size(20));
      // The numbered ElementId yields automation ids "choice-0" and "choice-1"; selected marks the
      // one equal to chosen.
      for (int i = 0; i < 2; ++i) {
        card = std::move(card).child(div().id({"choice", static_cast<std::uint64_t>(i)}).role(Role::Radio).label(i ? "B" : "A")
                                         .selected(chosen == i).size(20).on_click([](auto&, auto&) {}));
      }
    }
    // 100 rows of 20 px in a list 60 px high, so about three rows fit; rows further down are still
    // fragments, reported offscreen.
    Element list = uniform_list("rows", 100, 20, [](std::size_t i) {
                     return div().id({"row", i}).role(Role::ListItem).label("Row " + std::to_string(i)).h(20).on_click(
                         [](auto&, auto&) {});
                   }).role(Role::List).h(60);
    // The text has no id, so its fragment shows an empty automation id and is found by name
    // instead.
    return div().id("root").flex_col().child(std::move(card)).child(text("Plain text")).child(std::move(list));
  }
};

// frame is declared before tree because the tree is built from it and members initialise in
// declaration order.
struct Shot {
  Frame frame;
  AccessTree tree;
  Shot(const Scene& scene, const InteractionState& state)
      : frame(testing::render(scene.build(), state)), tree(frame, state, {400, 300}) {}
  // Linear scan over all fragments; -1 when no fragment has the id.
  int find(const std::string& id) const {
    for (int f = 0; f < tree.size(); ++f) {
      if (tree.automation_id(f) == id) return f;
    }
    return -1;
  }
};

// Scroll offsets are keyed by the list's global id, which only exists after rendering, hence the
// first frame of the same scene.
InteractionState scrolled(const Frame& first, float offset) {
  InteractionState state;
  state.scroll_offsets[first.tree.node(first.tree.find("rows")).global_id] = offset;
  return state;
}

// Passing true to access_lines keeps groups and text, so the card and "Plain text" appear among
// the controls.
TEST(AccessTree, FragmentsAreTheElementsWithARoleOrANameInTreeOrder) {
  Scene scene;
  const Frame first = testing::render(scene.build());
  const Shot shot(scene, scrolled(first, 30));
  const std::vector<std::string> lines = access_lines(shot.tree, 0, true);
  // The unnamed wrapper around the switch is skipped: the switch is the card's own child.
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Group \"Card\" #card");
  EXPECT_EQ(lines[1], "CheckBox \"Cursor\" #switch off");
  EXPECT_EQ(lines[2], "Slider \"Glass\" #glass 40 of 0..100");
  EXPECT_EQ(lines[3], "Button \"Dead\" #no-handler disabled");
  EXPECT_EQ(lines[4], "RadioButton \"A\" #choice-0 chosen");
  EXPECT_EQ(lines[5], "RadioButton \"B\" #choice-1");
  EXPECT_EQ(lines[6], "Text \"Plain text\" #");
  EXPECT_EQ(lines[7], "List \"\" #rows");
  // Scrolled by 30 in a 60 px view: row 0 is out of view, row 1 half in, rows 2 and 3 in.
  const int list = shot.find("rows");
  std::vector<std::string> rows;
  // Walks the list's own children directly, so offscreen rows are listed too.
  for (int f = shot.tree.first_child(list); f >= 0; f = shot.tree.next_sibling(f)) rows.push_back(testing::access_line(shot.tree, f));
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[0], "ListItem \"Row 0\" #row-0 offscreen");
  EXPECT_EQ(rows[1], "ListItem \"Row 1\" #row-1");
  EXPECT_EQ(rows[3], "ListItem \"Row 3\" #row-3");
  // The last row sits far below the 60 px view.
  EXPECT_EQ(rows.back().find("offscreen") != std::string::npos, true);
}

// Fragment 0 is the root; every step off an edge, and the root's parent, gives -1.
TEST(AccessTree, NavigationRunsBothWaysAndEndsAtTheEdges) {
  Scene scene;
  const Shot shot(scene, {});
  const AccessTree& t = shot.tree;
  const int card = shot.find("card");
  EXPECT_EQ(t.parent(card), 0);
  EXPECT_EQ(t.first_child(0), card);
  EXPECT_EQ(t.previous_sibling(card), -1);
  EXPECT_EQ(t.parent(0), -1);
  // The radios are added last on the first page, so choice-1 ends the card.
  const int last = t.last_child(card);
  EXPECT_EQ(t.automation_id(last), "choice-1");
  EXPECT_EQ(t.next_sibling(last), -1);
  EXPECT_EQ(t.previous_sibling(last), shot.find("choice-0"));
  EXPECT_EQ(t.next_sibling(t.previous_sibling(last)), last);
  EXPECT_EQ(t.first_child(last), -1);
}

// Toggling the switch and renaming the card must leave every key unchanged, and the id-less text
// keeps its key as well.
TEST(AccessTree, KeysStayWithTheElementAcrossFramesAndTextsKeepTheirPlace) {
  Scene scene;
  const Shot before(scene, {});
  scene.on = true;
  scene.title = "Renamed";
  const Shot after(scene, {});
  for (const char* id : {"card", "switch", "glass", "choice-1", "rows"}) {
    EXPECT_EQ(before.tree.fragment(before.find(id)).key, after.tree.fragment(after.find(id)).key) << id;
  }
  const auto text_key = [](const Shot& s) {
    for (int f = 0; f < s.tree.size(); ++f) {
      if (s.tree.name(f) == "Plain text") return s.tree.fragment(f).key;
    }
    return AccessKey{0};
  };
  EXPECT_NE(text_key(before), 0u);
  EXPECT_EQ(text_key(before), text_key(after));
  EXPECT_NE(before.tree.fragment(before.find("switch")).key, before.tree.fragment(before.find("glass")).key);
  // find maps a key taken from the earlier tree to the fragment index in the new one.
  EXPECT_EQ(after.tree.find(before.tree.fragment(before.find("glass")).key), after.find("glass"));
}

// The list is scrolled by 30 so the points below test scrolled rows.
TEST(AccessTree, ThePointFindsTheDeepestFragmentThatShowsThere) {
  Scene scene;
  const Frame first = testing::render(scene.build());
  const Shot shot(scene, scrolled(first, 30));
  const auto at = [&](float x, float y) {
    const int f = shot.tree.at({x, y});
    return f < 0 ? std::string("outside") : shot.tree.automation_id(f);
  };
  const Rect glass = shot.tree.bounds(shot.find("glass"));
  EXPECT_EQ(at(glass.x + 5, glass.y + 5), "glass");
  const Rect card = shot.tree.bounds(shot.find("card"));
  // The slider is 20 px wide, so 100 px in from the card's edge lies past it but still inside the
  // card.
  EXPECT_EQ(at(card.x + 100, glass.y + 5), "card");  // beside the slider, still on the card
  const Rect list = shot.tree.bounds(shot.find("rows"));
  // After scrolling, row 0 spans -30..-10 and row 1 spans -10..10 relative to the list, so y + 2
  // lands in row 1.
  EXPECT_EQ(at(list.x + 5, list.y + 2), "row-1");  // row 0 is scrolled away above the view
  // Row 4 starts at 80, minus 30 gives 50..70, which holds y + 59.
  EXPECT_EQ(at(list.x + 5, list.y + 59), "row-4");
  // Inside the 400 by 300 viewport but on no child, so the root answers; x = 500 is outside the
  // viewport and gives -1.
  EXPECT_EQ(at(399, 299), "root");
  EXPECT_EQ(at(500, 10), "outside");
}

TEST(AccessTree, FocusIsTheFocusedElementsFragment) {
  Scene scene;
  Frame frame = testing::render(scene.build());
  Dispatcher dispatcher;
  // A keyboard focus move sets keyboard_input in the dispatcher's state, which the tree is then
  // built from.
  dispatcher.focus_from_keyboard(frame, frame.tree.find("glass"));
  EXPECT_TRUE(dispatcher.state().keyboard_input);
  const AccessTree tree(frame, dispatcher.state(), {400, 300});
  ASSERT_GE(tree.focus(), 0);
  EXPECT_EQ(tree.automation_id(tree.focus()), "glass");
  EXPECT_TRUE(tree.focused(tree.focus()));
  EXPECT_TRUE(tree.focusable(tree.focus()));
  // The root fragment cannot take focus.
  EXPECT_FALSE(tree.focusable(0));
}

TEST(AccessEvents, EachChangeIsToldOnceWhereItHappened) {
  Scene scene;
  InteractionState state;
  const Shot before(scene, state);
  scene.on = true;
  scene.glass = 55;
  scene.chosen = 1;
  scene.title = "Renamed";
  // The focus key comes from the first frame; the test relies on the rebuilt glass keeping it.
  state.focused = before.frame.tree.node(before.frame.tree.find("glass")).focus_key;
  const Shot after(scene, state);
  const std::vector<AccessEvent> events = access_events(access_state(before.tree), access_state(after.tree));
  const auto key = [&](const char* id) { return after.tree.fragment(after.find(id)).key; };
  // The focus event leads, then property changes follow in tree order, each carrying its old and
  // new value.
  const std::vector<AccessEvent> expected = {
      AccessEvent::focus(key("glass")),
      AccessEvent::changed(key("card"), AccessProperty::Name, std::string("Card"), std::string("Renamed")),
      AccessEvent::changed(key("switch"), AccessProperty::ToggleState, false, true),
      AccessEvent::changed(key("glass"), AccessProperty::RangeValue, 40.0, 55.0),
      AccessEvent::changed(key("choice-0"), AccessProperty::IsSelected, true, false),
      AccessEvent::changed(key("choice-1"), AccessProperty::IsSelected, false, true),
  };
  EXPECT_EQ(events, expected);
  // The same frame again tells nothing.
  EXPECT_TRUE(access_events(access_state(after.tree), access_state(after.tree)).empty());
}

// Removing the card's controls and adding a button comes out as one event keyed on the card, not
// one per fragment.
TEST(AccessEvents, ANewPageIsOneStructureChangeAtItsOutermostFragment) {
  Scene scene;
  const Shot before(scene, {});
  scene.second_page = true;
  const Shot after(scene, {});
  const std::vector<AccessEvent> events = access_events(access_state(before.tree), access_state(after.tree));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, AccessEvent::Kind::StructureChanged);
  EXPECT_EQ(events[0].key, after.tree.fragment(after.find("card")).key);
}

TEST(AccessEvents, ATooltipComingAndGoingChangesNoStructure) {
  Scene scene;
  const Shot before(scene, {});
  Element root = scene.build();
  root = std::move(root).child(div().role(Role::Tooltip).label("Tip").absolute().overlay());
  const Frame frame = testing::render(std::move(root));
  // Built with an empty interaction state and the same viewport as Shot, so only the tooltip
  // differs from before.
  const AccessTree with_tip(frame, {}, {400, 300});
  EXPECT_TRUE(access_events(access_state(before.tree), access_state(with_tip)).empty());
}

}  // namespace
}  // namespace nesk::ui
