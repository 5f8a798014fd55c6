#include "ui/text/text_boundaries.h"

#include <algorithm>

namespace nesk::ui {
namespace {

bool is_high(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

enum class CharClass { Space, Word, Mark };

CharClass classify(wchar_t c) {
  if (c == L' ' || c == L'\t' || c == 0x00A0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A)) return CharClass::Space;
  if ((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_') {
    return CharClass::Word;
  }
  // Outside ASCII, letters of any script (and surrogates, whose pairs are mostly letters and
  // pictographs) join words; there is no character database here to tell them apart.
  if (c >= 0x80) return CharClass::Word;
  return CharClass::Mark;
}

// The class of the character just before / at the index.
CharClass class_before(std::wstring_view text, std::size_t index) { return classify(text[index - 1]); }
CharClass class_at(std::wstring_view text, std::size_t index) { return classify(text[index]); }

}  // namespace

std::size_t snap_to_character(std::wstring_view text, std::size_t index) {
  index = std::min(index, text.size());
  if (index > 0 && index < text.size() && is_low(text[index]) && is_high(text[index - 1])) --index;
  return index;
}

std::size_t next_character(std::wstring_view text, std::size_t index) {
  index = snap_to_character(text, index);
  if (index >= text.size()) return text.size();
  if (is_high(text[index]) && index + 1 < text.size() && is_low(text[index + 1])) return index + 2;
  return index + 1;
}

std::size_t previous_character(std::wstring_view text, std::size_t index) {
  index = snap_to_character(text, index);
  if (index == 0) return 0;
  if (index >= 2 && is_low(text[index - 1]) && is_high(text[index - 2])) return index - 2;
  return index - 1;
}

std::size_t word_left(std::wstring_view text, std::size_t index) {
  index = snap_to_character(text, index);
  while (index > 0 && class_before(text, index) == CharClass::Space) --index;
  if (index == 0) return 0;
  const CharClass run = class_before(text, index);
  while (index > 0 && class_before(text, index) == run) --index;
  return index;
}

std::size_t word_right(std::wstring_view text, std::size_t index) {
  index = snap_to_character(text, index);
  if (index < text.size() && class_at(text, index) != CharClass::Space) {
    const CharClass run = class_at(text, index);
    while (index < text.size() && class_at(text, index) == run) ++index;
  }
  while (index < text.size() && class_at(text, index) == CharClass::Space) ++index;
  return index;
}

TextRange word_at(std::wstring_view text, std::size_t index) {
  index = snap_to_character(text, index);
  if (text.empty()) return {};
  // At the end, or just after a word, the double click means the run before the caret.
  const std::size_t probe = index == text.size() ? index - 1 : index;
  const CharClass run = class_at(text, probe);
  std::size_t start = probe;
  std::size_t end = probe;
  while (start > 0 && class_before(text, start) == run) --start;
  while (end < text.size() && class_at(text, end) == run) ++end;
  return {start, end};
}

}  // namespace nesk::ui
