#pragma once

#include <cstddef>
#include <string_view>

namespace nesk::ui {

// Caret positions in UTF-16 text. A position is an index between code units; these functions
// never return one that splits a surrogate pair.

// The index moved back to the start of the pair when it falls inside one; clamped to the text.
std::size_t snap_to_character(std::wstring_view text, std::size_t index);
// One character (a code point) to the right or to the left; unchanged at the ends.
std::size_t next_character(std::wstring_view text, std::size_t index);
std::size_t previous_character(std::wstring_view text, std::size_t index);

// Word moves as Windows edit fields make them: left goes to the start of the word before the
// caret (skipping spaces first), right to the start of the next word (skipping the rest of this
// word, then spaces). Letters and digits form words; other marks form runs of their own.
std::size_t word_left(std::wstring_view text, std::size_t index);
std::size_t word_right(std::wstring_view text, std::size_t index);

// The word, run of marks or run of spaces around the index, for a double click.
struct TextRange {
  std::size_t start = 0;
  std::size_t end = 0;

  bool operator==(const TextRange&) const = default;
};
TextRange word_at(std::wstring_view text, std::size_t index);

}  // namespace nesk::ui
