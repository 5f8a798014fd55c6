/*
 * Checks focus movement through Dispatcher. Tab and Shift+Tab walk tab stops in tree order and
 * wrap around, and a press focuses the focusable element under the pointer. Space activates the
 * focused element as a keyboard click, and FocusHandle keys focus whichever element tracks them.
 * Focus requests that listeners make through EventContext are applied after the event and override
 * the press's default.
 */
#include "ui/input/focus_order.h"

#include <gtest/gtest.h>

#include "render.h"
#include "ui/input/dispatcher.h"

namespace nesk::ui {
namespace {

using testing::render;

// Returns the focused node's id text, or an empty string when the focused key matches no node.
std::string focused_id(const Frame& frame, const Dispatcher& dispatcher) {
  const int n = find_focused(frame.tree, dispatcher.state().focused);
  return n < 0 ? "" : frame.tree.node(n).data->id->text();
}

// Three buttons in a row and a focusable element that is no tab stop.
Element toolbar(std::vector<std::string>* clicks = nullptr) {
  auto button = [clicks](std::string id) {
    // ElementId with the number yields ids like "tool-0", as the expected strings show. Each click
    // records whether it came from the keyboard.
    return div().id(ElementId("tool", std::stoul(id))).tab_stop().size(20).on_click(
        [clicks, id](const ClickEvent& e, EventContext&) {
          if (clicks) clicks->push_back(id + (e.from_keyboard ? " key" : " mouse"));
        });
  };
  return div().id("root").flex_row().items(Align::Start)
      .child(button("0")).child(div().id("canvas").focusable().size(20)).child(button("1")).child(button("2"));
}

TEST(Focus, TabWalksTabStopsInTreeOrderAndWraps) {
  Frame frame = render(toolbar());
  Dispatcher dispatcher;
  const std::vector<std::string> forward = {"tool-0", "tool-1", "tool-2", "tool-0"};
  // canvas is focusable but not a tab stop, so Tab skips it, and the fourth Tab wraps back to
  // tool-0.
  for (const std::string& expected : forward) {
    dispatcher.key_down(frame, 0x09, {}, false);
    EXPECT_EQ(focused_id(frame, dispatcher), expected);
  }
  const std::vector<std::string> backward = {"tool-2", "tool-1", "tool-0", "tool-2"};
  for (const std::string& expected : backward) {
    dispatcher.key_down(frame, 0x09, {.shift = true}, false);
    EXPECT_EQ(focused_id(frame, dispatcher), expected);
  }
}

TEST(Focus, ShiftTabFromNothingStartsAtTheEnd) {
  Frame frame = render(toolbar());
  Dispatcher dispatcher;
  dispatcher.key_down(frame, 0x09, {.shift = true}, false);
  EXPECT_EQ(focused_id(frame, dispatcher), "tool-2");
}

TEST(Focus, MousePressFocusesTheFocusableElementUnderIt) {
  Frame frame = render(toolbar());
  Dispatcher dispatcher;
  dispatcher.pointer(frame, testing::down(25, 5));
  EXPECT_EQ(focused_id(frame, dispatcher), "canvas");  // focusable, though not a tab stop
  dispatcher.pointer(frame, testing::down(300, 200));  // nothing focusable: focus stays
  EXPECT_EQ(focused_id(frame, dispatcher), "canvas");
  dispatcher.key_down(frame, 0x09, {}, false);  // from a non-stop, Tab starts at the first stop
  EXPECT_EQ(focused_id(frame, dispatcher), "tool-0");
}

TEST(Focus, SpaceActivatesTheFocusedButtonAndEnterDoesNot) {
  std::vector<std::string> clicks;
  Frame frame = render(toolbar(&clicks));
  Dispatcher dispatcher;
  dispatcher.key_down(frame, 0x20, {}, false);  // nothing focused
  dispatcher.key_down(frame, 0x09, {}, false);
  dispatcher.key_down(frame, 0x0D, {}, false);  // Enter
  dispatcher.key_down(frame, 0x20, {}, false);
  dispatcher.key_down(frame, 0x20, {}, true);   // held down: no second activation
  dispatcher.pointer(frame, testing::down(45, 5));
  dispatcher.pointer(frame, testing::up(45, 5));
  // Enter and the repeated Space click nothing. The press at (45, 5) also moves focus to tool-1
  // before its mouse click.
  EXPECT_EQ(clicks, (std::vector<std::string>{"0 key", "1 mouse"}));
}

TEST(Focus, HandlesFocusWhicheverElementTracksThem) {
  FocusHandle handle;
  Frame frame = render(div().id("root").child(div().id("editor").track_focus(handle)));
  Dispatcher dispatcher;
  dispatcher.focus(handle.key());
  EXPECT_EQ(focused_id(frame, dispatcher), "editor");
  EXPECT_TRUE(dispatcher.state().is_focused(handle.key()));
  // A fresh handle's key differs from this one's.
  EXPECT_NE(FocusHandle().key(), handle.key());
}

TEST(Focus, ListenersAskForFocusChangesThatHappenAfterTheEvent) {
  FocusHandle editor;
  FocusKey last_tool;
  Frame frame = render(
      div().id("root").track_focus(editor)
          .on_key_down(Phase::Bubble, [](const KeyDownEvent& e, EventContext& cx) {
            if (e.key == "down") cx.focus_next();
            if (e.key == "up") cx.focus_previous();
            if (e.key == "escape") cx.blur();
          })
          .child(toolbar())
          .child(div().id("canvas-layer").h(50).on_mouse_down(
              MouseButton::Left, Phase::Bubble, [&](const PointerEvent&, EventContext& cx) {
                cx.focus(last_tool);
              })));
  // tool-2's focus key is read from the rendered tree so that the canvas-layer listener can jump
  // to it.
  last_tool = *frame.tree.node(frame.tree.find("tool-2")).focus_key;
  const int tool_1 = frame.tree.find("tool-1");
  const Rect b = frame.tree.node(tool_1).bounds;
  Dispatcher dispatcher;
  dispatcher.pointer(frame, testing::down(b.x + 1, b.y + 1));
  EXPECT_EQ(focused_id(frame, dispatcher), "tool-1");
  // The root's bubble listener turns the key named "down" into focus_next.
  dispatcher.key_down(frame, 0x28, {}, false);  // down
  EXPECT_EQ(focused_id(frame, dispatcher), "tool-2");
  dispatcher.key_down(frame, 0x26, {}, false);  // up
  EXPECT_EQ(focused_id(frame, dispatcher), "tool-1");
  dispatcher.pointer(frame, testing::down(5, 30));  // the root would take it; the listener says otherwise
  EXPECT_EQ(focused_id(frame, dispatcher), "tool-2");
  dispatcher.pointer(frame, testing::down(300, 200));
  // A press outside every focusable child falls back to root, which tracks the editor handle.
  EXPECT_TRUE(dispatcher.state().is_focused(editor.key()));
  dispatcher.key_down(frame, 0x1B, {}, false);
  // The key the listener reads as escape calls blur, which leaves nothing focused.
  EXPECT_FALSE(dispatcher.state().focused.has_value());
}

}  // namespace
}  // namespace nesk::ui
