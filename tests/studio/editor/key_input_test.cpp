#include "input_fixture.h"

namespace nesk::studio::editor {
namespace {

using core::IntRect;
using core::Point;
using core::Tool;

TEST_F(InputFixture, KeysByStage) {
  const struct {
    bool editing;
    const char* key;
    bool ctrl, shift;
    bool taken;
    const char* effect;  // the command it ran, or null
  } cases[] = {
      {false, "2", false, false, true, "remember mode"},
      {false, "3", true, false, true, "remember mode"},  // whatever the modifiers
      {false, "1", false, false, true, nullptr},         // the current mode: nothing
      {false, "enter", false, false, false, nullptr},
      {false, "c", true, false, false, nullptr},
      {false, "b", false, false, false, nullptr},
      {true, "c", true, false, true, "copy at revision 0"},
      {true, "s", true, false, true, "save at revision 0"},
      {true, "y", true, false, true, "redo"},
      {true, "z", true, false, true, "undo"},
      {true, "z", true, true, true, "redo"},
      {true, "v", true, false, false, nullptr},  // no paste
      {true, "left", true, false, false, nullptr},
      {true, "enter", true, false, false, nullptr},
      {true, "v", false, false, true, "select_tool 0"},
      {true, "b", false, false, true, "select_tool 1"},
      {true, "t", false, false, true, "select_tool 7"},
      {true, "enter", false, false, true, "finish"},
      {true, "x", false, false, false, nullptr},
      {true, "2", false, false, false, nullptr},
  };
  for (const auto& c : cases) {
    if (c.editing) {
      editing();
    } else {
      overlay();
      host.calls.clear();
    }
    EXPECT_EQ(key(c.key, c.ctrl, c.shift), c.taken) << c.key << c.ctrl << c.editing;
    EXPECT_EQ(host.effects(), c.effect ? std::vector<std::string>{c.effect} : std::vector<std::string>{})
        << c.key << c.ctrl << c.editing;
  }
  Editor& e = editing();
  EXPECT_TRUE(on_key_down(e, KeyPress{"v", false, false, true, false})) << "Alt is ignored";
  EXPECT_EQ(e.tool, Tool::Select);
}

TEST_F(InputFixture, ArrowsNudgeTheSelectionAsOneStepEvenOffThePicture) {
  Editor& e = editing();
  place(box(Tool::Rectangle, 650, 200, 690, 240));
  e.selection = 0;
  EXPECT_TRUE(key("right", false, true));
  EXPECT_EQ((Point{doc().annotations[0].x0, doc().annotations[0].x1}), (Point{660, 700}));
  for (int i = 0; i < 3; ++i) key("right", false, true);
  EXPECT_EQ(doc().annotations[0].x0, 690) << "beyond the crop";
  EXPECT_EQ(doc().undo_stack.size(), 5u);
  key("up");
  EXPECT_EQ(doc().annotations[0].y0, 199);
}

TEST_F(InputFixture, ArrowsWithoutASelectionMoveTheRememberedCropHandle) {
  Editor& e = editing({100, 50, 1100, 400});
  const struct {
    const char* key;
    Handle handle;  // after the key
    IntRect crop;
  } steps[] = {
      {"left", Handle::BottomRight, {100, 50, 1099, 400}},
      {"right", Handle::BottomRight, {100, 50, 1100, 400}},
      {"right", Handle::BottomRight, {100, 50, 1100, 400}},  // the image's edge
      {"down", Handle::BottomRight, {100, 50, 1100, 401}},
  };
  for (const auto& s : steps) {
    key(s.key);
    EXPECT_EQ(e.crop_handle, s.handle) << s.key;
    EXPECT_EQ(doc().crop, s.crop) << s.key;
  }
  EXPECT_EQ(doc().undo_stack.size(), 3u) << "the nudge that changed nothing records nothing";

  e.crop_handle = Handle::Top;
  key("left");
  EXPECT_EQ(e.crop_handle, Handle::Left);
  EXPECT_EQ(doc().crop, (IntRect{99, 50, 1101, 401}));
  key("up");
  EXPECT_EQ(e.crop_handle, Handle::Top);
  EXPECT_EQ(doc().crop, (IntRect{99, 49, 1101, 402}));
  key("down");
  EXPECT_EQ(e.crop_handle, Handle::Top) << "the top edge keeps moving";
  EXPECT_EQ(doc().crop, (IntRect{99, 50, 1101, 401}));

  doc().crop = {99, 50, 1, 401};
  e.crop_handle = Handle::Right;
  key("left", false, true);
  EXPECT_EQ(doc().crop, (IntRect{99, 50, 1, 401})) << "one pixel short of the opposite edge";
}

TEST_F(InputFixture, DeleteRemovesTheSelectionAsOneStepAndOtherwiseNothing) {
  Editor& e = editing();
  place(box(Tool::Rectangle, 200, 100, 300, 200));
  place(box(Tool::Ellipse, 400, 300, 500, 400));
  EXPECT_TRUE(key("delete"));
  EXPECT_EQ(doc().undo_stack.size(), 2u);
  e.selection = 0;
  EXPECT_TRUE(key("backspace"));
  EXPECT_FALSE(e.selection);
  ASSERT_EQ(doc().annotations.size(), 1u);
  EXPECT_EQ(doc().annotations[0].kind, Tool::Ellipse);
  EXPECT_EQ(doc().undo_stack.size(), 3u);
  EXPECT_TRUE(e.dirty);
}

TEST_F(InputFixture, EscapeBacksOutOneLevelAtATime) {
  Editor& e = editing();
  place(box(Tool::Rectangle, 400, 300, 500, 400));
  e.options_open = true;
  begin_text(e, {150, 150}, NewText{});
  press(450, 350);  // commits the entry, closes the options, starts a move
  e.options_open = true;
  e.text_edit = TextEdit{NewText{}, {150, 150}};
  move(480, 390);
  host.calls.clear();

  const std::vector<std::string> steps[] = {{"drop_text"}, {}, {}, {"close"}};
  key("escape");
  EXPECT_EQ(host.effects(), steps[0]);
  EXPECT_FALSE(e.text_edit);
  host.calls.clear();
  key("escape");
  EXPECT_EQ(host.effects(), steps[1]);
  EXPECT_TRUE(idle());
  EXPECT_EQ(doc().annotations[0].x0, 400) << "the move is put back";
  EXPECT_EQ(doc().undo_stack.size(), 1u);
  key("escape");
  EXPECT_EQ(host.effects(), steps[2]);
  EXPECT_FALSE(e.options_open);
  key("escape");
  EXPECT_EQ(host.effects(), steps[3]);

  Editor& o = overlay();
  press(10, 10);
  host.calls.clear();
  on_escape(o, KeyPress{"escape"});
  EXPECT_EQ(host.effects(), (std::vector<std::string>{"close"})) << "the overlay closes even mid-drag";
}

TEST_F(InputFixture, WithATextEntryOpenOnlyEnterActsAndTheFieldKeepsTheRest) {
  Editor& e = editing();
  place(box(Tool::Rectangle, 200, 100, 300, 200));
  e.selection = 0;
  begin_text(e, {150, 150}, NewText{});
  host.calls.clear();
  for (const auto& [name, ctrl] : {std::pair{"z", true}, {"left", false}, {"delete", false}, {"v", false}}) {
    EXPECT_FALSE(key(name, ctrl));
  }
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(doc().annotations.size(), 1u);
  EXPECT_FALSE(key("enter", true)) << "Enter commits but lets the field see it too";
  EXPECT_EQ(host.effects(), (std::vector<std::string>{"commit_text"}));
  EXPECT_FALSE(e.text_edit);
}

TEST_F(InputFixture, ShiftIsTrackedFromPointerAndModifierEvents) {
  Editor& e = overlay();
  press(100, 100, true);
  EXPECT_TRUE(e.shift);
  host.calls.clear();
  on_modifiers(e, mods(true));
  EXPECT_TRUE(host.calls.empty()) << "no change, nothing to do";
  on_modifiers(e, mods(false));
  EXPECT_FALSE(e.shift);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"redraw"})) << "the drag rectangle follows Shift";
  move(300, 200, true);
  EXPECT_TRUE(e.shift);
  release(300, 200, false);
  EXPECT_FALSE(e.shift);
  EXPECT_EQ(doc().crop, (IntRect{100, 100, 200, 100})) << "the release's own Shift state counts";
}

// Any key command ends a running gesture first, as a release at the last pointer position, so a
// command never sees or records a half-made edit.
TEST_F(InputFixture, AKeyCommandEndsTheRunningGestureFirst) {
  Editor& e = editing();
  e.tool = Tool::Rectangle;
  press(200, 100);
  move(260, 150);
  key("z", true);  // undoes the finished rectangle, not something before it
  EXPECT_TRUE(idle());
  EXPECT_TRUE(doc().annotations.empty());
  EXPECT_EQ(doc().redo_stack.size(), 1u);
  move(300, 300);
  release(300, 300);
  EXPECT_TRUE(doc().annotations.empty()) << "nothing left to shape";

  press(200, 100);
  move(260, 150);
  key("s", true);  // saves the finished rectangle
  EXPECT_TRUE(idle());
  host.calls.clear();
  key("escape");  // nothing runs any more: Escape closes
  EXPECT_EQ(host.effects(), (std::vector<std::string>{"close"}));
  EXPECT_EQ(doc().annotations.size(), 1u) << "what was saved stays";
  EXPECT_EQ(doc().revision, 3u);

  press(400, 300);
  move(450, 350);
  key("v", true);
  key("shift");
  key("x");
  EXPECT_TRUE(std::holds_alternative<gesture::Draw>(e.gesture)) << "keys that run nothing leave it alone";
}

TEST_F(InputFixture, TheSavedRevisionIncludesTheGestureEndedBySavingAndCopying) {
  editing();
  editor->tool = Tool::Line;
  press(200, 100);
  move(260, 150);
  key("c", true);
  press(300, 100);
  move(360, 150);
  key("s", true);
  EXPECT_EQ(host.effects(), (std::vector<std::string>{"focus canvas", "copy at revision 1", "focus canvas",
                                                      "save at revision 2"}));
}

// Escape and Enter act on fresh presses only: holding either must not run one level and then the
// next (cancel and then close, commit the text and then Done).
TEST_F(InputFixture, HeldEscapeAndEnterActOnlyOnce) {
  Editor& e = editing();
  place(box(Tool::Rectangle, 400, 300, 500, 400));
  press(450, 350);
  move(480, 390);
  host.calls.clear();
  key("escape");
  key("escape", false, false, true);
  key("escape", false, false, true);
  EXPECT_TRUE(idle());
  EXPECT_EQ(host.effects(), std::vector<std::string>{}) << "the drag is cancelled and the window stays";

  begin_text(e, {150, 150}, NewText{});
  host.calls.clear();
  key("enter");
  key("enter", false, false, true);
  EXPECT_EQ(host.effects(), (std::vector<std::string>{"commit_text"})) << "no Done";
  EXPECT_FALSE(key("enter", false, false, true));
  EXPECT_TRUE(key("enter"));
  EXPECT_EQ(host.effects().back(), "finish");
}

}  // namespace
}  // namespace nesk::studio::editor
