/*
 * Tests the text-entry commands against the fixture's recording host. begin_text opens a field
 * over the canvas and remembers where the entry goes, optionally with the index of an annotation
 * to edit. commit_text reads host.field_text and either adds a Text annotation, changes the edited
 * one's text, or does nothing for a blank entry. drop_text closes the entry without touching the
 * document. Each test checks the annotations, the revision, the selection and the exact order of
 * host calls.
 */
#include "studio/editor/text_entry.h"

#include <gtest/gtest.h>

#include "command_fixture.h"

namespace nesk::studio::editor {
namespace {

using Calls = std::vector<std::string>;

// Builds a Text annotation at (x, y) with size 40 and a fixed colour. These differ from a new
// entry's size 24 and ink, so a test can tell a kept annotation from one made afresh.
core::Annotation text_at(float x, float y, std::string text) {
  core::Annotation a = core::new_annotation(core::Tool::Text, x, y, 40, core::Rgb{10, 20, 30});
  a.text = std::move(text);
  return a;
}

TEST_F(CommandFixture, ABlankTextMakesNothingAndTheFieldIsLetGoEitherWay) {
  // Each blank string runs on its own fresh host and editor, so the call list starts empty for
  // every pass.
  for (const char* blank : {"", "   ", " \t\n", "\u3000\u00A0\u2029"}) {
    SCOPED_TRACE(blank);
    host = RecordingHost{};
    Editor e = editing();
    begin_text(e, {5.5f, 6.25f});
    // Opening an entry only asks for the field and a redraw; nothing is added to the document yet.
    EXPECT_EQ(host.calls, (Calls{"open field", "redraw"}));
    host.field_text = blank;
    commit_text(e);
    EXPECT_TRUE(e.document->annotations.empty());
    // Revision 0 means a blank commit records no history step at all.
    EXPECT_EQ(e.document->revision, 0u);
    EXPECT_FALSE(e.text_edit);
    // Even a blank commit gives focus back to the canvas and redraws before releasing the field,
    // in that order.
    EXPECT_EQ(host.calls, (Calls{"open field", "redraw", "focus canvas", "redraw", "release field"}));
  }
}

TEST_F(CommandFixture, ANewTextKeepsItsSpacesTakesTheRememberedSizeAndInkAndIsSelected) {
  Editor e = editing();
  e.ink = core::Rgb{1, 200, 3};
  begin_text(e, {5.5f, 6.25f});
  host.field_text = "  two words ";
  // Clearing the dirty region first lets the check below prove that the commit itself marks
  // something to redraw.
  e.dirty.reset();
  commit_text(e);
  ASSERT_EQ(e.document->annotations.size(), 1u);
  const core::Annotation& a = e.document->annotations[0];
  EXPECT_EQ(a.kind, core::Tool::Text);
  EXPECT_EQ(a.text, "  two words ");
  // 24 comes from the editor's remembered text size, not from the field.
  EXPECT_EQ(a.size, 24);
  EXPECT_EQ(a.color, (core::Rgb{1, 200, 3}));
  EXPECT_EQ(a.x0, 5.5f);
  EXPECT_EQ(a.y0, 6.25f);
  EXPECT_EQ(e.selection, 0u);
  EXPECT_EQ(e.document->revision, 1u);
  EXPECT_TRUE(e.dirty);
  // The entry is already closed here.
  commit_text(e);  // no entry: nothing, not even a redraw
  // The last call is still the release from the first commit, which shows the second commit sent
  // nothing.
  EXPECT_EQ(host.calls.back(), "release field");
}

TEST_F(CommandFixture, EditingAnExistingTextChangesOnlyItsTextAndAnUnchangedOneRecordsNothing) {
  Editor e = editing();
  e.document->annotations = {text_at(1, 1, "under"), text_at(7, 8, "old")};
  // Passing index 1 edits the second annotation instead of adding one.
  begin_text(e, {7, 8}, 1);
  EXPECT_EQ(host.field_text, "old") << "the field starts with the annotation's text";
  commit_text(e);
  // An unchanged text records no step, yet the edited annotation still becomes the selection.
  EXPECT_EQ(e.document->revision, 0u);
  EXPECT_EQ(e.selection, 1u);

  // The first round changes "old" to "new" and records one step. The second round's blank text
  // leaves "new" in place and records nothing, so the revision ends at 1.
  for (const char* text : {"new", " "}) {
    begin_text(e, {7, 8}, 1);
    host.field_text = text;
    commit_text(e);
  }
  ASSERT_EQ(e.document->annotations.size(), 2u);
  core::Annotation expected = text_at(7, 8, "new");
  // Comparing with text_at(7, 8, "new") checks that size 40, the colour and the place were all
  // kept.
  EXPECT_EQ(e.document->annotations[1], expected) << "size, colour and place kept; a blank text keeps the old one";
  EXPECT_EQ(e.document->revision, 1u);
}

TEST_F(CommandFixture, AnEntryWhoseAnnotationAHistoryStepReplacedOrRemovedAddsANewText) {
  Editor e = editing();
  e.ink = core::Rgb{4, 5, 6};
  // One line is added, then a single committed step swaps it for a text. Undoing that step puts
  // the line back at index 0.
  add_line(e);  // [line]
  core::DocumentState before = core::current_state(*e.document);
  e.document->annotations = {text_at(7, 8, "old")};  // [text], replacing the line
  core::commit_state(*e.document, std::move(before));

  begin_text(e, {7, 8}, 0);
  // After this undo, the entry's index points at a line rather than its own text.
  core::undo_step(*e.document);  // index 0 holds the line again
  host.field_text = "kept";
  commit_text(e);
  ASSERT_EQ(e.document->annotations.size(), 2u);
  EXPECT_EQ(e.document->annotations[0].kind, core::Tool::Line) << "the other annotation is left alone";
  // The expected annotation uses size 24 and the current ink. The old text's 40 and colour are not
  // reused.
  core::Annotation expected = core::new_annotation(core::Tool::Text, 7, 8, 24, core::Rgb{4, 5, 6});
  expected.text = "kept";
  EXPECT_EQ(e.document->annotations[1], expected) << "a new text at the entry's place";
  EXPECT_EQ(e.selection, 1u);

  // Past the end of the list.
  e.document->annotations.clear();
  e.document->annotations.push_back(text_at(1, 2, "last"));
  e.document->annotations.push_back(text_at(3, 4, "gone"));
  // The entry is opened on index 1 and then that element is popped. The commit sees an index past
  // the end and appends a new text.
  begin_text(e, {3, 4}, 1);
  e.document->annotations.pop_back();
  host.field_text = "again";
  commit_text(e);
  ASSERT_EQ(e.document->annotations.size(), 2u);
  EXPECT_EQ(e.document->annotations[0].text, "last");
  EXPECT_EQ(e.document->annotations[1].text, "again");
}

TEST_F(CommandFixture, ASecondEntryDropsTheFirstAndEscapeDropsAnEntry) {
  Editor e = editing();
  begin_text(e, {1, 1});
  host.field_text = "first";
  // Opening a second entry releases the first field, so "first" is never committed.
  begin_text(e, {2, 2});
  host.field_text = "second";
  commit_text(e);
  ASSERT_EQ(e.document->annotations.size(), 1u);
  EXPECT_EQ(e.document->annotations[0].text, "second");
  // effects() is the call list without redraws. Both fields are opened and released, but only the
  // committing entry focuses the canvas.
  EXPECT_EQ(host.effects(), (Calls{"open field", "release field", "open field", "focus canvas", "release field"}));

  begin_text(e, {3, 3});
  host.field_text = "dropped";
  host.calls.clear();
  drop_text(e);
  EXPECT_FALSE(e.text_edit);
  EXPECT_EQ(e.document->annotations.size(), 1u);
  // Dropping releases the field before focusing the canvas, the reverse of a commit's order.
  EXPECT_EQ(host.calls, (Calls{"release field", "focus canvas"}));
}

}  // namespace
}  // namespace nesk::studio::editor
