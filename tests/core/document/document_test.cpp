/*
 * Tests the document model's value types and its undo history. Each edit takes current_state,
 * changes the document, then passes the old state to commit_state. A commit that leaves the state
 * unchanged records nothing. A real change pushes onto the undo stack, clears redo, bumps revision
 * and drops the oldest entry past UNDO_LIMIT. undo_step and redo_step move states between the two
 * stacks, and each successful call bumps revision. SharedPoints lets copies share a point list
 * until edit is called, so stored states and the live document can share strokes without one
 * changing the other.
 */
#include "core/document/document.h"

#include <gtest/gtest.h>

#include <utility>

#include "support/number_edges.h"

namespace nesk::core {
namespace {

// The editor's pattern: copy the state, change the document, commit the copy.
template <class Change>
void edit(Document& document, Change change) {
  // The snapshot must be taken before the change; commit_state compares it with the changed
  // document to decide whether anything happened.
  DocumentState before = current_state(document);
  change(document);
  commit_state(document, std::move(before));
}

// A horizontal line from (x, 0) to (x + 10, 0), so lines made with different x compare unequal.
Annotation line_at(float x) {
  Annotation a = new_annotation(Tool::Line, x, 0, 4, {255, 0, 0});
  a.x1 = x + 10;
  return a;
}

Document document_with_crop() {
  Document document;
  document.crop = {0, 0, 100, 100};
  return document;
}

TEST(NewAnnotation, StartsAsOnePointMark) {
  const Annotation a = new_annotation(Tool::Brush, 3.5f, 4.5f, 6, {1, 2, 3});
  EXPECT_EQ(a.kind, Tool::Brush);
  EXPECT_EQ(a.color, (Rgb{1, 2, 3}));
  EXPECT_EQ(a.size, 6.0f);
  EXPECT_EQ(std::pair(a.x0, a.y0), std::pair(3.5f, 4.5f));
  EXPECT_EQ(std::pair(a.x1, a.y1), std::pair(3.5f, 4.5f));
  EXPECT_EQ(a.points.view(), (std::vector<Point>{{3.5f, 4.5f}}));
  // A new annotation's number starts at 1.
  EXPECT_EQ(a.number, 1u);
  EXPECT_TRUE(a.text.empty());
}

TEST(SharedPoints, CopiesShareUntilEdited) {
  SharedPoints original({{1, 1}, {2, 2}});
  SharedPoints copy = original;
  EXPECT_TRUE(copy.shares_with(original));

  copy.edit().push_back({3, 3});
  EXPECT_FALSE(copy.shares_with(original));
  EXPECT_EQ(original.view().size(), 2u);
  EXPECT_EQ(copy.view().size(), 3u);

  // A list held by one owner is changed in place, not copied again.
  const Point* before = copy.view().data();
  copy.edit()[0] = {9, 9};
  // The same buffer after edit shows that a sole owner's list was not copied.
  EXPECT_EQ(copy.view().data(), before);
}

TEST(SharedPoints, EqualityIsByValueEvenWhenShared) {
  const SharedPoints a({{1, 2}});
  EXPECT_EQ(a, SharedPoints({{1, 2}}));
  EXPECT_EQ(SharedPoints(), SharedPoints(std::vector<Point>{}));
  const SharedPoints with_nan({{NaN, 0}});
  const SharedPoints same_list = with_nan;
  // Equality compares the points by value even when both sides share one list, so NaN != NaN makes
  // them unequal.
  EXPECT_FALSE(with_nan == same_list);
}

TEST(History, UnchangedEditRecordsNothing) {
  Document document = document_with_crop();
  edit(document, [](Document& d) { d.annotations.push_back(line_at(0)); });
  edit(document, [](Document& d) { d.annotations.push_back(line_at(1)); });
  // After two edits and one undo there is one undo entry and one redo entry.
  ASSERT_TRUE(undo_step(document));
  const std::uint64_t revision = document.revision;

  // A drag that comes back to where it began.
  edit(document, [](Document& d) {
    d.annotations[0].x0 += 5;
    d.annotations[0].x0 -= 5;
  });
  EXPECT_EQ(document.undo_stack.size(), 1u);
  EXPECT_EQ(document.redo_stack.size(), 1u);
  // The state after the drag equals the one before it, so the stacks and revision stay as they
  // were.
  EXPECT_EQ(document.revision, revision);
}

TEST(History, RealEditClearsRedo) {
  Document document = document_with_crop();
  for (int i = 0; i < 3; ++i) edit(document, [i](Document& d) { d.annotations.push_back(line_at(i)); });
  ASSERT_TRUE(undo_step(document));
  ASSERT_TRUE(undo_step(document));
  ASSERT_EQ(document.redo_stack.size(), 2u);

  // A real edit after two undos leaves undo at 1 + 1 = 2 entries and discards both redo entries.
  edit(document, [](Document& d) { d.crop = {1, 1, 50, 50}; });
  EXPECT_TRUE(document.redo_stack.empty());
  EXPECT_EQ(document.undo_stack.size(), 2u);
  EXPECT_FALSE(redo_step(document));
}

TEST(History, SixtyFifthChangeDropsTheOldest) {
  Document document = document_with_crop();
  for (int i = 0; i < 65; ++i) edit(document, [i](Document& d) { d.annotations.push_back(line_at(i)); });
  // Sixty-five commits but only UNDO_LIMIT entries kept, while revision still counts all 65.
  EXPECT_EQ(document.undo_stack.size(), UNDO_LIMIT);
  EXPECT_EQ(document.revision, 65u);

  // The loop shows UNDO_LIMIT is 64 here: 64 undos succeed and the 65th fails.
  for (int i = 0; i < 64; ++i) ASSERT_TRUE(undo_step(document)) << "undo " << i;
  EXPECT_FALSE(undo_step(document));
  // The state before the first change is gone; the oldest one left is the one after it.
  ASSERT_EQ(document.annotations.size(), 1u);
  EXPECT_EQ(document.annotations[0], line_at(0));
  EXPECT_EQ(document.undo_stack.size() + document.redo_stack.size(), UNDO_LIMIT);
}

TEST(History, UndoThenRedoRestoresExactly) {
  Document document = document_with_crop();
  edit(document, [](Document& d) { d.annotations.push_back(line_at(0)); });
  edit(document, [](Document& d) { d.crop = {5, 5, 10, 10}; });
  const DocumentState state = current_state(document);
  const std::uint64_t revision = document.revision;

  ASSERT_TRUE(undo_step(document));
  EXPECT_EQ(document.crop, (IntRect{0, 0, 100, 100}));
  ASSERT_TRUE(redo_step(document));
  EXPECT_EQ(current_state(document), state);
  // The undo and the redo each add one to revision; the failed redo below adds nothing.
  EXPECT_EQ(document.revision, revision + 2);
  EXPECT_FALSE(redo_step(document));
  EXPECT_EQ(document.revision, revision + 2);
}

TEST(History, EmptyStacksChangeNothing) {
  Document document = document_with_crop();
  EXPECT_FALSE(undo_step(document));
  EXPECT_FALSE(redo_step(document));
  EXPECT_EQ(document.revision, 0u);
}

TEST(History, NaNCoordinateAlwaysCountsAsChange) {
  Document document = document_with_crop();
  Annotation a = line_at(0);
  a.x1 = NaN;
  document.annotations.push_back(a);
  // The state is unchanged, yet it holds a NaN, which equals nothing.
  edit(document, [](Document&) {});
  EXPECT_EQ(document.undo_stack.size(), 1u);
  // The unchanged state still compares unequal to itself, so the empty edit is recorded and bumps
  // revision.
  EXPECT_EQ(document.revision, 1u);
}

TEST(History, PaintOrderIsPartOfTheState) {
  Document document = document_with_crop();
  document.annotations = {line_at(0), line_at(1)};
  edit(document, [](Document& d) { std::swap(d.annotations[0], d.annotations[1]); });
  // Swapping two annotations counts as a change, because equality compares the list in order.
  EXPECT_EQ(document.undo_stack.size(), 1u);
}

TEST(History, ChangingAStrokeLeavesTheUndoEntryAlone) {
  Document document = document_with_crop();
  edit(document, [](Document& d) {
    Annotation stroke = new_annotation(Tool::Brush, 1, 1, 4, {});
    stroke.points.edit().push_back({2, 2});
    d.annotations.push_back(stroke);
  });
  edit(document, [](Document& d) { d.crop = {0, 0, 50, 50}; });
  // The undo entry and the current state now share the stroke's points.
  ASSERT_TRUE(document.undo_stack.back().annotations[0].points.shares_with(document.annotations[0].points));

  // edit on the shared list copies it first, so the stored entry keeps (2, 2) and undo restores
  // the old stroke.
  edit(document, [](Document& d) { d.annotations[0].points.edit()[1] = {40, 40}; });
  EXPECT_EQ(document.undo_stack.back().annotations[0].points.view(), (std::vector<Point>{{1, 1}, {2, 2}}));
  ASSERT_TRUE(undo_step(document));
  EXPECT_EQ(document.annotations[0].points.view(), (std::vector<Point>{{1, 1}, {2, 2}}));
}

}  // namespace
}  // namespace nesk::core
