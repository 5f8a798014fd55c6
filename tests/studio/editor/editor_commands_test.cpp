/*
 * Tests editor commands on an editor that is already editing, reading back the editor's fields and
 * the recording host's log. It checks that undo and redo clear the selection and mark both states
 * for repaint. It checks that adjust_style clamps the remembered size and the selected
 * annotation's size by separate rules, and that a swatch sets the ink and recolours a differing
 * selection. It also checks that select_tool toggles tool options, clears the selection and toast,
 * and first applies an open text entry.
 */
#include "studio/editor/editor_commands.h"

#include <gtest/gtest.h>

#include "command_fixture.h"
#include "core/document/annotation_geometry.h"
#include "core/document/text.h"
#include "studio/editor/text_entry.h"

namespace nesk::studio::editor {
namespace {

// The second line's bounds are taken before the undo removes it, because the repaint has to erase
// it: dirty is the union of both lines' bounds.
TEST_F(CommandFixture, UndoAndRedoClearTheSelectionAndRenderBothStatesAgain) {
  Editor e = editing();
  add_line(e, 10);
  add_line(e, 40);
  const core::IntRect second = core::paint_bounds(e.document->annotations[1], core::measure_text);
  e.selection = 0;
  e.dirty.reset();
  undo_redo(e, false);
  EXPECT_EQ(e.document->annotations.size(), 1u);
  EXPECT_FALSE(e.selection);
  EXPECT_EQ(e.dirty, core::union_rect(core::paint_bounds(e.document->annotations[0], core::measure_text), second));

  // Redo brings the second line back and clears the selection again.
  e.selection = 0;
  e.dirty.reset();
  undo_redo(e, true);
  EXPECT_EQ(e.document->annotations.size(), 2u);
  EXPECT_FALSE(e.selection);
  EXPECT_TRUE(e.dirty);

  // Empty stacks: nothing changes, the selection stays.
  e.selection = 1;
  e.dirty.reset();
  const std::uint64_t revision = e.document->revision;
  // The earlier redo emptied the redo stack, so this call leaves the revision, selection and dirty
  // rectangle as they were.
  undo_redo(e, true);
  EXPECT_EQ(e.selection, 1u);
  EXPECT_FALSE(e.dirty);
  EXPECT_EQ(e.document->revision, revision);
  EXPECT_TRUE(host.calls.empty());

  // An editor that was made but never loaded has no document, and undo does nothing there.
  Editor overlay = make();
  undo_redo(overlay, false);  // without a document: nothing
  EXPECT_FALSE(overlay.document);
}

// The remembered size stays within 1 to 96. A selected annotation's size only stays at least 1 and
// is never cut down: 95 + 1 gives 96 remembered, while a 150 px text grows to nothing more but
// shrinks to 149.
TEST_F(CommandFixture, StyleSizesClampTheRememberedSizeAndTheAnnotationsSeparately) {
  const struct {
    const char* name;
    float remembered;
    std::optional<float> selected;  // the selected annotation's size
    float delta;
    float remembered_after;
    std::optional<float> selected_after;
  } cases[] = {
      {"less at 1 keeps 1", 1, std::nullopt, -1, 1, std::nullopt},
      {"more at 96 keeps 96", 96, std::nullopt, 1, 96, std::nullopt},
      {"a selection of 96 with 4 remembered", 4, 96, 1, 5, 96},
      {"a selection of 1 stays at least 1", 4, 1, -1, 3, 1},
      {"a resized 150 px text is not cut to 96", 95, 150, 1, 96, 150},
      {"and shrinks by one step", 24, 150, -1, 23, 149},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Editor e = editing();
    e.tool = core::Tool::Text;
    e.sizes[static_cast<std::size_t>(core::Tool::Text)] = c.remembered;
    if (c.selected) {
      core::Annotation text = core::new_annotation(core::Tool::Text, 5, 5, *c.selected, core::Rgb{});
      text.text = "Hi";
      e.document->annotations = {text};
      e.selection = 0;
      // The sizes read come from Text's slot, because the selected annotation is text even though
      // Brush is the tool.
      e.tool = core::Tool::Brush;  // the selected annotation's kind wins over the tool
    }
    adjust_style(e, std::nullopt, c.delta);
    EXPECT_EQ(e.sizes[static_cast<std::size_t>(core::Tool::Text)], c.remembered_after);
    if (c.selected_after) {
      EXPECT_EQ(e.document->annotations[0].size, *c.selected_after);
      // A size that did not change records no undo step: 96 + 1 and 1 - 1 leave revision 0.
      EXPECT_EQ(e.document->revision, *c.selected_after != *c.selected ? 1u : 0u);
    }
  }
}

TEST_F(CommandFixture, ASwatchSetsTheInkAndRecolorsTheSelectionWhenItDiffers) {
  Editor e = editing();
  add_line(e);
  const core::Rgb line_ink = e.document->annotations[0].color;
  e.selection = 0;
  e.dirty.reset();
  // The revision of 1 comes from add_line; setting the line's own colour adds no step.
  adjust_style(e, line_ink, 0);
  EXPECT_EQ(e.ink, line_ink);
  EXPECT_EQ(e.document->revision, 1u) << "the same colour records nothing";
  EXPECT_EQ(e.document->undo_stack.size(), 1u);

  const core::Rgb blue{0, 0, 255};
  adjust_style(e, blue, 0);
  EXPECT_EQ(e.ink, blue);
  EXPECT_EQ(e.document->annotations[0].color, blue);
  EXPECT_EQ(e.document->revision, 2u);
  // Only the recoloured line's paint bounds need repainting.
  EXPECT_EQ(e.dirty, core::paint_bounds(e.document->annotations[0], core::measure_text));
  EXPECT_EQ(e.sizes[static_cast<std::size_t>(core::Tool::Line)], 4) << "a swatch leaves sizes alone";

  e.selection.reset();
  adjust_style(e, core::Rgb{9, 9, 9}, 0);
  EXPECT_EQ(e.document->annotations[0].color, blue) << "without a selection only the ink";
  EXPECT_EQ(e.ink, (core::Rgb{9, 9, 9}));
}

// Starting from Select after the load, Text opens its options only on a repeated choice and closes
// them on the next. Switching to Brush closes them, and Select never opens any. Every call clears
// the selection and toast and logs the same two effects.
TEST_F(CommandFixture, ChoosingTheSameToolAgainTogglesItsOptionsButSelectNever) {
  Editor e = editing();
  const struct {
    core::Tool tool;
    bool options_open;
  } steps[] = {{core::Tool::Text, false},  {core::Tool::Text, true},    {core::Tool::Text, false},
               {core::Tool::Text, true},   {core::Tool::Brush, false},  {core::Tool::Select, false},
               {core::Tool::Select, false}, {core::Tool::Select, false}};
  for (const auto& s : steps) {
    e.selection = 0;
    e.toast = "Copied";
    host.calls.clear();
    select_tool(e, s.tool);
    EXPECT_EQ(e.tool, s.tool);
    EXPECT_EQ(e.options_open, s.options_open) << static_cast<int>(s.tool);
    EXPECT_FALSE(e.selection);
    EXPECT_FALSE(e.toast);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"focus canvas", "redraw"}));
  }
}

// field_text stands for the entry field's contents; the tool switch commits them as a new
// annotation before the tool changes.
TEST_F(CommandFixture, ChoosingAToolAppliesAnOpenTextEntryFirst) {
  Editor e = editing();
  begin_text(e, {3, 4});
  host.field_text = "label";
  host.calls.clear();
  select_tool(e, core::Tool::Brush);
  EXPECT_FALSE(e.text_edit);
  ASSERT_EQ(e.document->annotations.size(), 1u);
  EXPECT_EQ(e.document->annotations[0].text, "label");
  EXPECT_FALSE(e.selection) << "the tool change clears what the text selected";
  EXPECT_EQ(host.effects(), (std::vector<std::string>{"focus canvas", "release field", "focus canvas"}));
}

}  // namespace
}  // namespace nesk::studio::editor
