/*
 * Tests the wide-string boundary helpers. Character steps treat a surrogate pair as one character.
 * Word moves stop at word starts, with each run of punctuation counting as its own word. word_at
 * returns the run under an index. Indices past the end are clamped to the text's size.
 */
#include "ui/text/text_boundaries.h"

#include <gtest/gtest.h>

namespace nesk::ui {
namespace {

const std::wstring kSmile = L"\U0001F600";  // two code units

TEST(TextBoundaries, CharactersNeverSplitSurrogatePairs) {
  const std::wstring text = L"a" + kSmile + L"b";  // a, pair at 1..2, b at 3
  struct Case {
    std::size_t index, snapped, next, previous;
  } cases[] = {{0, 0, 1, 0}, {1, 1, 3, 0}, {2, 1, 3, 0}, {3, 3, 4, 1}, {4, 4, 4, 3}, {9, 4, 4, 3}};
  for (const Case& c : cases) {
    // Index 2 lies inside the pair, so it snaps back to 1, and the steps from it act as they do
    // from 1.
    EXPECT_EQ(snap_to_character(text, c.index), c.snapped) << c.index;
    EXPECT_EQ(next_character(text, c.index), c.next) << c.index;
    EXPECT_EQ(previous_character(text, c.index), c.previous) << c.index;
  }
}

TEST(TextBoundaries, WordMovesStopAtWordStarts) {
  const std::wstring text = L"C:\\Users\\ann  my folder";
  //                          0 1 2     8   12  15
  struct Case {
    std::size_t index, left, right;
  } cases[] = {{0, 0, 1}, {1, 0, 3}, {3, 1, 8}, {8, 3, 9}, {12, 9, 14}, {14, 9, 17}, {23, 17, 23}, {16, 14, 17}};
  // ":\" at 1..2 is one punctuation run, so right from 1 stops at 3. Spaces are skipped, so left
  // from 12 goes to 9.
  for (const Case& c : cases) {
    EXPECT_EQ(word_left(text, c.index), c.left) << c.index;
    EXPECT_EQ(word_right(text, c.index), c.right) << c.index;
  }
  EXPECT_EQ(word_left(L"привет мир", 10), 7u);  // letters beyond ASCII form words too
}

TEST(TextBoundaries, WordAtFindsTheRunUnderTheIndex) {
  const std::wstring text = L"hello, world";
  EXPECT_EQ(word_at(text, 2), (TextRange{0, 5}));
  // A punctuation mark or a space forms a one-unit run. At the end (12), the run before the index
  // is taken.
  EXPECT_EQ(word_at(text, 5), (TextRange{5, 6}));
  EXPECT_EQ(word_at(text, 6), (TextRange{6, 7}));
  EXPECT_EQ(word_at(text, 12), (TextRange{7, 12}));
  EXPECT_EQ(word_at(L"", 0), (TextRange{0, 0}));
}

}  // namespace
}  // namespace nesk::ui
