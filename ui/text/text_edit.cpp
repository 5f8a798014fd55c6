/*
 * Holds a single-line field's text, caret and selection, and turns keys, typed characters,
 * clipboard calls and pointer presses into changes to them. Text entering through set_text or
 * insert is first flattened to one line and then stripped of unpaired surrogates. Edits go through
 * replace_selection, which with set_text is the only place the revision grows. Key handling picks
 * a caret target and lets move decide whether the anchor stays. Typed surrogate halves are joined
 * across calls through pending_high_.
 */
#include "ui/text/text_edit.h"

#include <algorithm>

#include "core/unicode.h"
#include "ui/text/text_boundaries.h"

namespace nesk::ui {
namespace {

bool is_high(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// One line only: every break, a CR LF pair counting once, becomes one space.
std::wstring flatten_lines(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    // A CR directly followed by LF is skipped, so only the LF becomes a space: "a\r\nb" becomes "a
    // b", not "a  b".
    if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    out.push_back(c == L'\r' || c == L'\n' || c == 0x2028 || c == 0x2029 ? L' ' : c);
  }
  return out;
}

// Unpaired surrogates would make the text unsavable as UTF-8; they are dropped.
std::wstring drop_unpaired(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A high half followed by a low half is kept as a pair; any other surrogate unit falls through
    // both branches and is dropped.
    if (is_high(text[i]) && i + 1 < text.size() && is_low(text[i + 1])) {
      out.append(text.substr(i, 2));
      ++i;
    } else if (!is_high(text[i]) && !is_low(text[i])) {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

std::string TextEdit::value() const { return core::utf8_lossy(text_); }

void TextEdit::set_value(std::string_view utf8) { set_text(core::to_wide(utf8)); }

void TextEdit::set_text(std::wstring text) {
  text_ = drop_unpaired(flatten_lines(text));
  // The caret goes to the end with an empty selection, and a half pair left waiting from typing is
  // forgotten so it cannot join the new text.
  selection_ = {text_.size(), text_.size()};
  pending_high_ = 0;
  ++revision_;
}

void TextEdit::select(std::size_t anchor, std::size_t caret) {
  selection_ = {snap_to_character(text_, anchor), snap_to_character(text_, caret)};
}

void TextEdit::move(std::size_t caret, bool extend) {
  select(extend ? selection_.anchor : caret, caret);
}

void TextEdit::replace_selection(std::wstring_view replacement) {
  const std::size_t start = selection_.start();
  // With nothing to remove and nothing to add, the revision stays unchanged, so the view reports
  // no change.
  if (selection_.empty() && replacement.empty()) return;
  text_.replace(start, selection_.end() - start, replacement);
  // The caret lands after the inserted text: replacing [2, 5) with "xy" leaves the caret at 4.
  selection_ = {start + replacement.size(), start + replacement.size()};
  ++revision_;
}

void TextEdit::delete_range(std::size_t from, std::size_t to) {
  // The ends are ordered, so callers may pass them either way round; equal ends make
  // replace_selection return without a change.
  selection_ = {std::min(from, to), std::max(from, to)};
  replace_selection({});
}

bool TextEdit::key_down(const KeyDownEvent& event, Clipboard& clipboard) {
  const Modifiers& m = event.modifiers;
  // Returning false leaves these combinations to other listeners.
  if (m.alt || m.windows) return false;
  const std::string& key = event.key;
  const bool ctrl = m.control;
  const bool shift = m.shift;
  const std::size_t caret = selection_.caret;

  if (key == "left" || key == "right") {
    const bool left = key == "left";
    std::size_t target;
    if (ctrl) {
      target = left ? word_left(text_, caret) : word_right(text_, caret);
    } else if (!shift && !selection_.empty()) {
      // Arrows first collapse a selection to its near side.
      target = left ? selection_.start() : selection_.end();
    } else {
      target = left ? previous_character(text_, caret) : next_character(text_, caret);
    }
    move(target, shift);
    return true;
  }
  if (key == "home" || key == "end") {
    move(key == "home" ? 0 : text_.size(), shift);
    return true;
  }
  if (key == "backspace" || key == "delete") {
    // Shift+Delete cuts; Ctrl+Shift+Delete falls through to an ordinary word deletion.
    if (key == "delete" && shift && !ctrl) {
      cut(clipboard);
      return true;
    }
    if (!selection_.empty()) {
      replace_selection({});
    } else if (key == "backspace") {
      // At the start of the text previous_character and word_left return 0, the range is empty,
      // and nothing changes.
      delete_range(ctrl ? word_left(text_, caret) : previous_character(text_, caret), caret);
    } else {
      delete_range(caret, ctrl ? word_right(text_, caret) : next_character(text_, caret));
    }
    return true;
  }
  // Ctrl+Insert copies and Shift+Insert pastes; both modifiers together, or neither, fall through.
  if (key == "insert" && ctrl != shift) {
    if (ctrl) copy(clipboard);
    else paste(clipboard);
    return true;
  }
  // Letter shortcuts need Ctrl without Shift, so Ctrl+Shift+A and the like are passed on.
  if (!ctrl || shift) return false;
  if (key == "a") {
    select_all();
  } else if (key == "c") {
    copy(clipboard);
  } else if (key == "x") {
    cut(clipboard);
  } else if (key == "v") {
    paste(clipboard);
  } else {
    return false;
  }
  return true;
}

void TextEdit::type(std::wstring_view typed) {
  std::wstring accepted;
  for (const wchar_t c : typed) {
    // A high half waits for the next unit, possibly in a later call; a second high half replaces
    // it.
    if (is_high(c)) {
      pending_high_ = c;
      continue;
    }
    if (is_low(c)) {
      // A low half with no waiting high half is dropped.
      if (pending_high_ != 0) {
        accepted.push_back(pending_high_);
        accepted.push_back(c);
      }
      pending_high_ = 0;
      continue;
    }
    // Any other unit breaks a waiting pair, so the lone high half is lost.
    pending_high_ = 0;
    if (c < 0x20 || c == 0x7F) continue;
    accepted.push_back(c);
  }
  // A lone high half typed over a selection leaves the selection in place until its low half
  // arrives.
  if (!accepted.empty()) replace_selection(accepted);
}

void TextEdit::insert(std::wstring_view inserted) { replace_selection(drop_unpaired(flatten_lines(inserted))); }

bool TextEdit::copy(Clipboard& clipboard) const {
  if (selection_.empty()) return false;
  const std::size_t start = selection_.start();
  // False when there is no selection or the clipboard refuses the text, which cut relies on.
  return clipboard.write_text(std::wstring_view(text_).substr(start, selection_.end() - start)).ok();
}

bool TextEdit::cut(Clipboard& clipboard) {
  // The text goes only once it is safely on the clipboard.
  if (!copy(clipboard)) return false;
  replace_selection({});
  return true;
}

bool TextEdit::paste(Clipboard& clipboard) {
  const auto text = clipboard.read_text();
  // An empty or unreadable clipboard changes nothing; the text is otherwise flattened and cleaned
  // by insert.
  if (!text) return false;
  insert(*text);
  return true;
}

void TextEdit::press(float x, const CaretFromX& caret_from_x, bool extend, int click_count) {
  const std::size_t index = snap_to_character(text_, caret_from_x(x));
  // With Shift held, every click count only extends the selection; without it, two clicks select a
  // word and three or more select all.
  if (click_count == 2 && !extend) {
    const TextRange word = word_at(text_, index);
    select(word.start, word.end);
  } else if (click_count >= 3 && !extend) {
    select_all();
  } else {
    move(index, extend);
  }
  // A drag after a double click keeps the word's start as anchor and moves the caret from there.
  dragging_ = true;
}

void TextEdit::drag(float x, const CaretFromX& caret_from_x) {
  if (!dragging_) return;
  move(caret_from_x(x), true);
}

}  // namespace nesk::ui
