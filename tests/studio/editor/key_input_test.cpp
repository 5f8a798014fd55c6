/*
 * Checks how key presses reach the editor through on_key_down, on_escape and on_modifiers, and
 * what each one changes. Each test stages a fresh Editor with the fixture's overlay() or editing()
 * and places annotations as committed steps. It then sends keys and compares the RecordingHost's
 * calls other than redraws, plus the document's annotations, undo and redo stacks, crop, tool and
 * copy or save state. Several tests pin down order: a running gesture ends before any key command
 * runs, Escape backs out one level per press, and a held Escape or Enter acts only once.
 */
#include "input_fixture.h"

namespace nesk::studio::editor {
namespace {

using core::IntRect;
using core::Point;
using core::Tool;

// A table-driven test. Each row names the stage, the key and its Ctrl and Shift state, whether
// on_key_down reports the key as taken, the host calls it must cause, and one After value that
// picks which of the checks below expect a change.
TEST_F(InputFixture, KeysByStage) {
  // What the key's command leaves in the editor.
  enum class After {
    Nothing, WindowMode, ScreenMode, Copied, Saved, Undone, Redone, SelectTool, BrushTool, TextTool, Done
  };
  using Calls = std::vector<std::string>;
  const struct {
    bool editing;
    const char* key;
    bool ctrl, shift;
    bool taken;
    Calls effects;
    After after;
  } cases[] = {
      {false, "2", false, false, true, {"remember mode"}, After::WindowMode},
      {false, "3", true, false, true, {"remember mode"}, After::ScreenMode},  // whatever the modifiers
      {false, "1", false, false, true, {}, After::Nothing},                   // the current mode: nothing
      {false, "enter", false, false, false, {}, After::Nothing},
      {false, "c", true, false, false, {}, After::Nothing},
      {false, "b", false, false, false, {}, After::Nothing},
      {true, "c", true, false, true, {"copy"}, After::Copied},
      {true, "s", true, false, true, {"save"}, After::Saved},
      {true, "y", true, false, true, {}, After::Redone},
      {true, "z", true, false, true, {}, After::Undone},
      {true, "z", true, true, true, {}, After::Redone},
      {true, "v", true, false, false, {}, After::Nothing},  // no paste
      {true, "left", true, false, false, {}, After::Nothing},
      {true, "enter", true, false, false, {}, After::Nothing},
      {true, "v", false, false, true, {"focus canvas"}, After::SelectTool},
      {true, "b", false, false, true, {"focus canvas"}, After::BrushTool},
      {true, "t", false, false, true, {"focus canvas"}, After::TextTool},
      // The default settings copy on Done and do not save.
      {true, "enter", false, false, true, {"copy", "close"}, After::Done},
      {true, "x", false, false, false, {}, After::Nothing},
      {true, "2", false, false, false, {}, After::Nothing},
  };
  // Each row stages its own editor again, so no row sees state left by an earlier one.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.key << " ctrl " << c.ctrl << " shift " << c.shift
                                      << " editing " << c.editing);
    if (!c.editing) {
      Editor& o = overlay();
      // Staging records its own host calls, so these are cleared before the key to leave only the
      // key's calls for comparison.
      host.calls.clear();
      EXPECT_EQ(key(c.key, c.ctrl, c.shift), c.taken);
      EXPECT_EQ(host.effects(), c.effects);
      // The capture mode stays Region, the fixture's default, unless the row expects a switch to
      // Window or Screen.
      EXPECT_EQ(o.capture_mode, c.after == After::WindowMode   ? core::CaptureMode::Window
                                : c.after == After::ScreenMode ? core::CaptureMode::Screen
                                                               : core::CaptureMode::Region);
      // In the Overlay stage no key loads a picture, so the document stays empty for every row.
      EXPECT_FALSE(o.document);
      continue;
    }
    // Two steps made and one undone, so both undo and redo have something to do; a tool other
    // than those the keys choose.
    Editor& e = editing();
    place(box(Tool::Rectangle, 200, 100, 300, 200));
    place(box(Tool::Ellipse, 400, 300, 500, 400));
    ASSERT_TRUE(core::undo_step(doc()));
    // The tool is set to Rectangle because no key in the table selects it, so any change to the
    // tool shows up.
    e.tool = Tool::Rectangle;
    EXPECT_EQ(key(c.key, c.ctrl, c.shift), c.taken);
    EXPECT_EQ(host.effects(), c.effects);
    // From the baseline of 1, an undo leaves 0 annotations, 0 undo steps and 2 redo steps, and a
    // redo leaves 2, 2 and 0. Any other row keeps 1, 1 and 1.
    const std::size_t count = c.after == After::Undone ? 0u : c.after == After::Redone ? 2u : 1u;
    EXPECT_EQ(doc().annotations.size(), count);
    EXPECT_EQ(doc().undo_stack.size(), count);
    EXPECT_EQ(doc().redo_stack.size(), 2u - count);
    EXPECT_EQ(e.tool, c.after == After::SelectTool ? Tool::Select
                      : c.after == After::BrushTool ? Tool::Brush
                      : c.after == After::TextTool  ? Tool::Text
                                                    : Tool::Rectangle);
    const bool copied = c.after == After::Copied || c.after == After::Done;
    // copied records the document revision at the moment of copying. Done copies too, because of
    // the default settings.
    EXPECT_EQ(e.copied, copied ? std::optional<std::uint64_t>{doc().revision} : std::nullopt);
    EXPECT_EQ(e.saved_path.has_value(), c.after == After::Saved);
    // saved_revision stays 0 unless the row saved.
    EXPECT_EQ(e.saved_revision, c.after == After::Saved ? doc().revision : 0u);
  }
  Editor& e = editing();
  e.tool = Tool::Rectangle;
  // The fourth KeyPress field is passed as true here. The plain v shortcut must still select the
  // Select tool.
  EXPECT_TRUE(on_key_down(e, KeyPress{"v", false, false, true, false})) << "Alt is ignored";
  EXPECT_EQ(e.tool, Tool::Select);
}

// Shift+Right moves the selected box by 10, taking x0 from 650 to 660 and x1 from 690 to 700.
// Three more presses take x0 to 690, past the crop's right edge at 700, though still inside the
// 1200-wide image. Together with the place, that gives 5 undo steps, one per key. A plain Up moves
// by 1.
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

// The crop is {100,50,1100,400}, so its right edge sits at the image's 1200 edge. The first row
// shows Left moving the right edge, so the remembered handle acts as BottomRight. Left, Right and
// Down each change the crop, while the second Right cannot move past 1200.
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

  // Top cannot move sideways, so Left switches the handle to Left (x 100→99, width 1100→1101). Up
  // switches back to Top (y 50→49, height 401→402). Down then keeps Top and moves the top edge
  // back.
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

  // A Shift nudge moves by 10, which would push the right edge of a 1-wide crop past the left
  // edge, so the crop does not change.
  doc().crop = {99, 50, 1, 401};
  e.crop_handle = Handle::Right;
  key("left", false, true);
  EXPECT_EQ(doc().crop, (IntRect{99, 50, 1, 401})) << "one pixel short of the opposite edge";
}

// With no selection, Delete is still reported as taken but records nothing. Backspace with a
// selection removes annotation 0 as one step, clears the selection and marks the editor dirty.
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
  // Setup: opening a text entry, then pressing on the rectangle, commits the entry and starts a
  // move. The options and a fresh text entry are then reopened by hand, so four levels are open at
  // once.
  Editor& e = editing();
  place(box(Tool::Rectangle, 400, 300, 500, 400));
  e.options_open = true;
  begin_text(e, {150, 150});
  press(450, 350);  // commits the entry, closes the options, starts a move
  e.options_open = true;
  e.text_edit = TextEdit{NewText{}, {150, 150}};
  move(480, 390);
  host.calls.clear();

  const std::vector<std::string> steps[] = {{"release field", "focus canvas"}, {}, {}, {"close"}};
  host.field_text = "typed";
  // The field holds "typed", but Escape drops the entry instead of applying it.
  key("escape");
  EXPECT_EQ(host.effects(), steps[0]);
  EXPECT_FALSE(e.text_edit);
  EXPECT_EQ(doc().annotations.size(), 1u) << "the entry is dropped, not applied";
  EXPECT_TRUE(std::holds_alternative<gesture::Move>(e.gesture)) << "the move is the next level";
  host.calls.clear();
  key("escape");
  EXPECT_EQ(host.effects(), steps[1]);
  EXPECT_TRUE(idle());
  // Cancelling the move puts x0 back to 400 and records no step, so the undo stack holds only the
  // place.
  EXPECT_EQ(doc().annotations[0].x0, 400) << "the move is put back";
  EXPECT_EQ(doc().undo_stack.size(), 1u);
  key("escape");
  EXPECT_EQ(host.effects(), steps[2]);
  EXPECT_FALSE(e.options_open);
  key("escape");
  EXPECT_EQ(host.effects(), steps[3]);

  // In the Overlay stage, Escape during a region drag closes the window at once instead of
  // cancelling the drag first.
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
  begin_text(e, {150, 150});
  host.calls.clear();
  // While a text entry is open these keys return false, which leaves them to the field. They make
  // no host call and leave the annotations, undo stack and tool unchanged.
  for (const auto& [name, ctrl] : {std::pair{"z", true}, {"left", false}, {"delete", false}, {"v", false}}) {
    EXPECT_FALSE(key(name, ctrl));
  }
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(doc().annotations.size(), 1u);
  EXPECT_EQ(doc().undo_stack.size(), 1u);
  EXPECT_EQ(e.tool, Tool::Select);
  host.field_text = "Note";
  // Enter commits the typed text as a Text annotation at the entry's position, (150,150), as one
  // step. It still returns false.
  EXPECT_FALSE(key("enter", true)) << "Enter commits but lets the field see it too";
  EXPECT_EQ(host.effects(), (std::vector<std::string>{"focus canvas", "release field"}));
  EXPECT_FALSE(e.text_edit);
  ASSERT_EQ(doc().annotations.size(), 2u);
  EXPECT_EQ(doc().annotations[1].kind, Tool::Text);
  EXPECT_EQ(doc().annotations[1].text, "Note");
  EXPECT_EQ((Point{doc().annotations[1].x0, doc().annotations[1].y0}), (Point{150, 150}));
  EXPECT_EQ(doc().undo_stack.size(), 2u) << "one step";
}

TEST_F(InputFixture, ShiftIsTrackedFromPointerAndModifierEvents) {
  Editor& e = overlay();
  // In the Overlay stage, a Shift press sets e.shift from the pointer event's own modifiers.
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
  // Without Shift, the drag from (100,100) to (300,200) picks 200 × 100. A square would mean the
  // Shift state from the move had been used.
  EXPECT_EQ(doc().crop, (IntRect{100, 100, 200, 100})) << "the release's own Shift state counts";
}

// Any key command ends a running gesture first, as a release at the last pointer position, so a
// command never sees or records a half-made edit.
TEST_F(InputFixture, AKeyCommandEndsTheRunningGestureFirst) {
  // Ctrl+Z mid-draw first ends the draw as a release at (260,150), committing the rectangle, and
  // then undoes it. That leaves one redo step and no annotations, so the later move and release
  // have nothing to shape.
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

  // Ctrl+S mid-draw commits the second rectangle and saves it. Revision 3 counts the first
  // rectangle, its undo and this rectangle.
  press(200, 100);
  move(260, 150);
  key("s", true);  // saves the finished rectangle
  EXPECT_TRUE(idle());
  host.calls.clear();
  key("escape");  // nothing runs any more: Escape closes
  EXPECT_EQ(host.effects(), (std::vector<std::string>{"close"}));
  EXPECT_EQ(doc().annotations.size(), 1u) << "what was saved stays";
  EXPECT_EQ(doc().revision, 3u);

  // Ctrl+V in Editing, Shift alone and x run no command, so the Draw gesture keeps running.
  press(400, 300);
  move(450, 350);
  key("v", true);
  key("shift");
  key("x");
  EXPECT_TRUE(std::holds_alternative<gesture::Draw>(e.gesture)) << "keys that run nothing leave it alone";
}

// Ctrl+C mid-line first commits the line, so the copy sees revision 1. Ctrl+S mid-line does the
// same for the second line, so the save holds revision 2. Each press contributes its own "focus
// canvas".
TEST_F(InputFixture, TheSavedRevisionIncludesTheGestureEndedBySavingAndCopying) {
  editing();
  editor->tool = Tool::Line;
  press(200, 100);
  move(260, 150);
  key("c", true);
  press(300, 100);
  move(360, 150);
  key("s", true);
  EXPECT_EQ(host.effects(), (std::vector<std::string>{"focus canvas", "copy", "focus canvas", "save"}));
  EXPECT_EQ(editor->copied, 1u) << "the copy holds the first line";
  EXPECT_EQ(editor->saved_revision, 2u) << "the save holds both";
  EXPECT_EQ(doc().revision, 2u);
  EXPECT_EQ(doc().annotations.size(), 2u);
}

// Escape and Enter act on fresh presses only: holding either must not run one level and then the
// next (cancel and then close, commit the text and then Done).
TEST_F(InputFixture, HeldEscapeAndEnterActOnlyOnce) {
  // The first Escape cancels the move. The two repeats that follow do nothing, so the window is
  // not closed.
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

  // The first Enter commits the text. A repeat Enter returns false and does not run Done, so there
  // is no copy or close.
  begin_text(e, {150, 150});
  host.calls.clear();
  host.field_text = "Hi";
  key("enter");
  key("enter", false, false, true);
  EXPECT_EQ(host.effects(), (std::vector<std::string>{"focus canvas", "release field"})) << "no Done";
  EXPECT_FALSE(e.text_edit);
  EXPECT_EQ(doc().annotations.size(), 2u) << "the text is committed";
  EXPECT_FALSE(e.copied);
  EXPECT_FALSE(key("enter", false, false, true));
  EXPECT_EQ(host.effects().size(), 2u);
  // Only a fresh Enter, with no repeat, runs Done. With the default settings Done copies and then
  // closes.
  EXPECT_TRUE(key("enter"));
  EXPECT_EQ(host.effects(), (std::vector<std::string>{"focus canvas", "release field", "copy", "close"}))
      << "a fresh Enter runs Done";
}

}  // namespace
}  // namespace nesk::studio::editor
