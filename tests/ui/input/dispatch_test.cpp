/*
 * Drives Dispatcher with pointer, key and character events over frames rendered from element
 * trees, and checks which listeners run and in what order. Pointer listeners run capture
 * outside-in, then bubble inside-out, along the hit path, filtered by button and by Reach. Clicks,
 * hover and cursor come from the dispatcher's state across events, while keys and characters
 * follow the focus. Listener requests to stop propagation or move focus are honoured, and losing
 * capture or the keyboard unwinds held state.
 */
#include "ui/input/dispatcher.h"

#include <gtest/gtest.h>

#include "render.h"
#include "ui/input/focus_order.h"

namespace nesk::ui {
namespace {

using testing::down;
using testing::move;
using testing::render;
using testing::up;


// Maps the dispatcher's focused key to that node's id text, or to an empty string when no node in
// the tree carries it.
std::string find_focused_id(const Frame& frame, const Dispatcher& dispatcher) {
  const int n = find_focused(frame.tree, dispatcher.state().focused);
  return n < 0 ? "" : frame.tree.node(n).data->id->text();
}

// Records listener calls by name; `stop_at` names the listener that stops propagation.
struct Log {
  std::vector<std::string> calls;
  std::string stop_at;

  // The lambdas capture this, so a Log must outlive every frame built with its listeners.
  auto pointer(std::string name) {
    return [this, name](const PointerEvent&, EventContext& c) {
      calls.push_back(name);
      if (name == stop_at) c.stop_propagation();
    };
  }
  auto key(std::string name) {
    return [this, name](const KeyDownEvent& e, EventContext& c) {
      // Key listeners record the dispatcher's key name, for example "root-capture:left".
      calls.push_back(name + ":" + e.key);
      if (name == stop_at) c.stop_propagation();
    };
  }
};

// root > mid > leaf, each listening to left-button presses in both phases.
Element nested(Log& log) {
  auto listen = [&log](Element e, const std::string& name) {
    return std::move(e)
        .on_mouse_down(MouseButton::Left, Phase::Capture, log.pointer(name + "-capture"))
        .on_mouse_down(MouseButton::Left, Phase::Bubble, log.pointer(name + "-bubble"));
  };
  // Align::Start keeps mid from stretching. With padding 10 and a 20 pixel leaf, mid spans 0 to 40
  // and leaf spans 10 to 30, so (15, 15) hits leaf and (5, 5) hits only mid.
  return listen(div().id("root").items(Align::Start).child(
                    listen(div().id("mid").padding(10).child(listen(div().id("leaf").size(20), "leaf")), "mid")),
                "root");
}

TEST(Dispatch, CaptureRunsOutsideInThenBubbleInsideOut) {
  const std::vector<std::string> all = {"root-capture", "mid-capture", "leaf-capture",
                                        "leaf-bubble",  "mid-bubble",  "root-bubble"};
  // stop runs from 0 to 6. At 6, stop_at is empty and nothing stops; otherwise the listener at
  // index stop runs last. For example, stop = 2 gives the three capture calls.
  for (std::size_t stop = 0; stop <= all.size(); ++stop) {
    Log log;
    log.stop_at = stop < all.size() ? all[stop] : "";
    Frame frame = render(nested(log));
    Dispatcher dispatcher;
    dispatcher.pointer(frame, down(15, 15));
    const std::size_t ran = std::min(stop + 1, all.size());
    EXPECT_EQ(log.calls, std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(ran)))
        << "stopped at " << log.stop_at;
  }
}

TEST(Dispatch, ElementListenersNeedThePointerOverTheirHitbox) {
  Log log;
  Frame frame = render(nested(log));
  Dispatcher dispatcher;
  dispatcher.pointer(frame, down(5, 5));  // in mid's padding, outside leaf
  EXPECT_EQ(log.calls, (std::vector<std::string>{"root-capture", "mid-capture", "mid-bubble", "root-bubble"}));
  log.calls.clear();
  dispatcher.pointer(frame, down(15, 15, MouseButton::Right));  // listeners are for the left button
  EXPECT_TRUE(log.calls.empty());
}

TEST(Dispatch, PointerBlockingElementHidesWhatIsBelowButNotItsOwnSubtree) {
  Log log;
  auto listening = [&log](Element e, const std::string& name) {
    return std::move(e).on_mouse_move(Phase::Bubble, Reach::Over, log.pointer(name));
  };
  // dialog spans 100 to 150, with button at 100 to 120 inside it. A point over dialog does not
  // reach canvas beneath it, yet root, an ancestor on the path, still hears it.
  Frame frame = render(listening(
      div().id("root")
          .child(listening(div().id("canvas").size_full().absolute(), "canvas"))
          .child(listening(div().id("dialog").absolute().left(px(100)).top(px(100)).size(50).block_pointer(), "dialog")
                     .child(listening(div().id("button").size(20), "button"))),
      "root"));
  Dispatcher dispatcher;
  struct Case {
    Point at;
    std::vector<std::string> calls;
  } cases[] = {
      {{10, 10}, {"canvas", "root"}},
      {{140, 140}, {"dialog", "root"}},
      {{110, 110}, {"button", "dialog", "root"}},
  };
  for (const Case& c : cases) {
    log.calls.clear();
    dispatcher.pointer(frame, move(c.at.x, c.at.y));
    EXPECT_EQ(log.calls, c.calls) << c.at.x << "," << c.at.y;
  }
}

TEST(Dispatch, WindowLevelAndOutsideListenersIgnoreTheHitbox) {
  Log log;
  Frame frame = render(div().items(Align::Start).child(
      div().id("small").size(10)
          .on_mouse_up(MouseButton::Left, Phase::Capture, Reach::Outside, log.pointer("outside"))
          .on_mouse_up(MouseButton::Left, Phase::Bubble, Reach::Over, log.pointer("over"))
          .on_mouse_up(MouseButton::Left, Phase::Bubble, Reach::Anywhere, log.pointer("window"))));
  Dispatcher dispatcher;
  // (200, 200) is outside the 10 by 10 element. Reach::Outside fires, Over does not, and Anywhere
  // fires regardless; the capture-phase outside listener runs before the bubble listeners.
  dispatcher.pointer(frame, up(200, 200));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"outside", "window"}));
  log.calls.clear();
  dispatcher.pointer(frame, up(5, 5));
  EXPECT_EQ(log.calls, (std::vector<std::string>{"over", "window"}));
}

TEST(Dispatch, ClickNeedsPressAndReleaseOnTheSameElement) {
  std::vector<std::string> clicks;
  auto view = [&] {
    return div().flex_row().items(Align::Start)
        .child(div().id("a").size(20).on_click([&](const ClickEvent&, EventContext&) { clicks.push_back("a"); }))
        .child(div().id("b").size(20).on_click([&](const ClickEvent&, EventContext&) { clicks.push_back("b"); }));
  };
  Frame frame = render(view());
  Dispatcher dispatcher;
  dispatcher.pointer(frame, down(5, 5));
  // The press survives a re-render, so the release on a, matched through the dispatcher's state,
  // still clicks. The next press on a, released over b, and the right-button pair click nothing.
  frame = render(view(), dispatcher.state());  // a pressed look may re-render in between
  dispatcher.pointer(frame, up(6, 6));
  dispatcher.pointer(frame, down(5, 5));
  dispatcher.pointer(frame, up(25, 5));
  dispatcher.pointer(frame, down(5, 5, MouseButton::Right));
  dispatcher.pointer(frame, up(5, 5, MouseButton::Right));
  EXPECT_EQ(clicks, std::vector<std::string>{"a"});
}

TEST(Dispatch, HoverListenerHearsEnterAndLeaveOnce) {
  std::vector<bool> calls;
  Frame frame = render(div().items(Align::Start).child(
      div().id("button").size(20).on_hover([&](bool hovered, EventContext&) { calls.push_back(hovered); })));
  Dispatcher dispatcher;
  // Enter at (5, 5), nothing at (6, 6), leave at (50, 50), nothing at (60, 60), and enter again at
  // (1, 1).
  for (Point p : {Point{5, 5}, Point{6, 6}, Point{50, 50}, Point{60, 60}, Point{1, 1}}) {
    dispatcher.pointer(frame, move(p.x, p.y));
  }
  EXPECT_EQ(calls, (std::vector<bool>{true, false, true}));
  dispatcher.pointer_left(frame);
  // A second pointer_left with nothing hovered reports nothing.
  dispatcher.pointer_left(frame);
  EXPECT_EQ(calls, (std::vector<bool>{true, false, true, false}));
  EXPECT_TRUE(dispatcher.state().hovered.empty());
}

TEST(Dispatch, CursorComesFromTheTopmostElementThatSetsOne) {
  Frame frame = render(div().cursor(Cursor::Crosshair).items(Align::Start)
                           .child(div().id("button").size(20).cursor(Cursor::Hand).child(div().id("icon").size(10))));
  Dispatcher dispatcher;
  dispatcher.pointer(frame, move(5, 5));
  // icon sets no cursor, so its nearest ancestor that sets one, button, decides.
  EXPECT_EQ(dispatcher.cursor(frame), Cursor::Hand);
  dispatcher.pointer(frame, move(100, 100));
  EXPECT_EQ(dispatcher.cursor(frame), Cursor::Crosshair);
}

TEST(Dispatch, KeysTravelTheFocusPathAndStopPreventsTabbing) {
  Log log;
  FocusHandle root_focus;
  auto view = [&] {
    return div().id("root").track_focus(root_focus)
        .on_key_down(Phase::Capture, log.key("root-capture"))
        .on_key_down(Phase::Bubble, log.key("root-bubble"))
        .child(div().id("field").tab_stop().h(10).on_key_down(Phase::Bubble, log.key("field")))
        .child(div().id("other").tab_stop().h(10).on_key_down(Phase::Bubble, log.key("other")));
  };
  Frame frame = render(view());
  Dispatcher dispatcher;
  dispatcher.key_down(frame, 'C', {.control = true}, false);  // no focus: the root alone
  EXPECT_EQ(log.calls, (std::vector<std::string>{"root-capture:c", "root-bubble:c"}));

  log.calls.clear();
  dispatcher.pointer(frame, down(5, 5));
  dispatcher.key_down(frame, 0x25, {}, false);  // left arrow
  EXPECT_EQ(log.calls, (std::vector<std::string>{"root-capture:left", "field:left", "root-bubble:left"}));

  // Stopping at root's capture listener keeps Tab from reaching the default focus move, so focus
  // stays on field.
  log.stop_at = "root-capture";
  dispatcher.key_down(frame, 0x09, {}, false);
  EXPECT_EQ(find_focused_id(frame, dispatcher), "field");
  log.stop_at = "";
  dispatcher.key_down(frame, 0x09, {}, false);
  EXPECT_EQ(find_focused_id(frame, dispatcher), "other");
}

TEST(Dispatch, CharactersGoToTheFocusedElementAloneOneUnitAtATime) {
  std::wstring field_typed;
  std::wstring root_typed;
  auto view = [&] {
    return div().id("root").tab_stop()
        .on_character([&](const CharacterEvent& e, EventContext&) { root_typed += e.unit; })
        .child(div().id("field").tab_stop().h(10).on_character([&](const CharacterEvent& e, EventContext& c) {
          field_typed += e.unit;
          if (e.unit == L'\t') c.focus_next();
        }))
        .child(div().id("other").tab_stop().h(10));
  };
  Frame frame = render(view());
  Dispatcher dispatcher;
  dispatcher.character(frame, L'a');  // nothing focused
  EXPECT_TRUE(field_typed.empty());
  EXPECT_TRUE(root_typed.empty());

  dispatcher.pointer(frame, down(5, 5));
  dispatcher.character(frame, L'a');
  dispatcher.character(frame, 0xD83D);  // an emoji's two halves
  dispatcher.character(frame, 0xDE00);
  // Each UTF-16 unit arrives as its own event, and the field's appends rebuild the surrogate pair
  // into one code point.
  EXPECT_EQ(field_typed, L"a\U0001F600");
  EXPECT_TRUE(root_typed.empty());  // characters do not bubble

  dispatcher.character(frame, L'\t');  // a focus request from the listener is carried out
  EXPECT_EQ(find_focused_id(frame, dispatcher), "other");
  dispatcher.character(frame, L'b');  // no listener on the new focus: dropped
  EXPECT_EQ(field_typed, L"a\U0001F600\t");
}

}  // namespace
}  // namespace nesk::ui

namespace nesk::ui {
namespace {

TEST(Dispatch, ALostCaptureEndsTheDragOnceWithoutAClick) {
  Log log;
  int clicks = 0;
  // The window-level mouse-up listener hears every release, wherever the pointer is.
  Frame frame = render(div().id("canvas").size(100)
                           .on_mouse_up(MouseButton::Left, Phase::Bubble, Reach::Anywhere, log.pointer("released"))
                           .on_click([&](const ClickEvent&, EventContext&) { ++clicks; }));
  Dispatcher dispatcher;
  dispatcher.pointer(frame, down(10, 10));
  dispatcher.pointer(frame, move(30, 40));
  // capture_lost while the left button is held delivers the release to mouse-up listeners, but no
  // click, and clears the pressed state.
  dispatcher.capture_lost(frame);
  EXPECT_EQ(log.calls, std::vector<std::string>{"released"});
  EXPECT_TRUE(dispatcher.state().pressed.empty());
  EXPECT_EQ(clicks, 0);
  dispatcher.capture_lost(frame);  // the capture released after a normal release: nothing held
  EXPECT_EQ(log.calls.size(), 1u);

  dispatcher.pointer(frame, down(10, 10));
  dispatcher.pointer(frame, up(10, 10));
  // After a completed press and release, losing capture adds no second release.
  dispatcher.capture_lost(frame);
  EXPECT_EQ(log.calls.size(), 2u);
  EXPECT_EQ(clicks, 1);
}

TEST(Dispatch, LosingTheKeyboardHidesFocusAndReleasesModifiers) {
  std::vector<Modifiers> seen;
  Frame frame = render(div().id("root").size_full().child(div().id("field").size(20).tab_stop())
                           .on_modifiers_changed([&](const ModifiersChangedEvent& e) { seen.push_back(e.modifiers); }));
  Dispatcher dispatcher;
  Modifiers shift;
  shift.shift = true;
  dispatcher.key_down(frame, 0x09, {}, false);  // Tab: focus shows
  dispatcher.key_down(frame, 0x10, shift, false);  // Shift
  ASSERT_TRUE(dispatcher.state().keyboard_input);
  (void)dispatcher.take_redraw();
  dispatcher.focus_lost(frame);
  EXPECT_FALSE(dispatcher.state().keyboard_input);
  EXPECT_TRUE(dispatcher.take_redraw());
  ASSERT_EQ(seen.size(), 2u);
  // The first entry came from Shift, since Tab with no modifiers changed nothing. focus_lost then
  // reports all modifiers released.
  EXPECT_EQ(seen.back(), Modifiers{});
}

}  // namespace
}  // namespace nesk::ui
