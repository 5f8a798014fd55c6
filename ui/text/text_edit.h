#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/text/clipboard.h"
#include "ui/input/events.h"

namespace nesk::ui {

// A selection in UTF-16 code units: the anchor stays where the selection began, the caret
// moves. Empty when they are equal.
struct TextSelection {
  std::size_t anchor = 0;
  std::size_t caret = 0;

  bool operator==(const TextSelection&) const = default;
  std::size_t start() const { return anchor < caret ? anchor : caret; }
  std::size_t end() const { return anchor < caret ? caret : anchor; }
  bool empty() const { return anchor == caret; }
};

// Maps an x position in the text's own coordinates (0 at the start of the text, before any
// scrolling) to the nearest caret index. The view supplies it from its text layout.
using CaretFromX = std::function<std::size_t(float x)>;

// The editing state of a single-line text field: the text, caret and selection, and how keys,
// typing, the clipboard and the pointer change them. Drawing, scrolling and the caret's blink
// are the view's.
class TextEdit {
 public:
  // Whole text in UTF-8; invalid sequences become U+FFFD. Setting it puts the caret at the end.
  std::string value() const;
  void set_value(std::string_view utf8);
  const std::wstring& text() const { return text_; }
  void set_text(std::wstring text);

  TextSelection selection() const { return selection_; }
  std::size_t caret() const { return selection_.caret; }
  // Both ends are clamped to the text and kept off the middle of surrogate pairs.
  void select(std::size_t anchor, std::size_t caret);
  void select_all() { select(0, text_.size()); }

  // Counts changes of the text (not of the selection), so a view can tell when to notify.
  std::uint64_t revision() const { return revision_; }

  // An editing key. False for keys the field leaves to others: Enter, Escape, Tab, Up and Down,
  // anything with Alt or the Windows key, and keys it does not know; they go on to the view's
  // own listeners.
  bool key_down(const KeyDownEvent& event, Clipboard& clipboard);

  // Characters typed, as character messages deliver them (possibly one half of a surrogate pair
  // at a time). Control characters, which those messages also carry for Backspace, Enter and
  // Ctrl+letter, are ignored. Replaces the selection.
  void type(std::wstring_view typed);
  // Inserts text in place of the selection with line breaks turned into spaces, as a paste does.
  void insert(std::wstring_view inserted);

  bool copy(Clipboard& clipboard) const;
  bool cut(Clipboard& clipboard);
  bool paste(Clipboard& clipboard);

  // The pointer, in the text's own coordinates. A press places the caret (Shift extends the
  // selection, a double click selects a word); moves with the button held select up to the
  // pointer until the release.
  void press(float x, const CaretFromX& caret_from_x, bool extend, int click_count = 1);
  void drag(float x, const CaretFromX& caret_from_x);
  void release() { dragging_ = false; }
  bool dragging() const { return dragging_; }

 private:
  void replace_selection(std::wstring_view replacement);
  void move(std::size_t caret, bool extend);
  void delete_range(std::size_t from, std::size_t to);

  std::wstring text_;
  TextSelection selection_;
  std::uint64_t revision_ = 0;
  wchar_t pending_high_ = 0;
  bool dragging_ = false;
};

}  // namespace nesk::ui
