/*
 * Tests TextEdit, the single-line editing model. The cases cover keys routed with a clipboard,
 * typed characters, the UTF-8 value, the revision counter and pointer placement. Cases are written
 * as marked strings: from_state builds an edit from one, and state_of prints the edit back in the
 * same form, so each case compares two strings. key() builds a KeyDownEvent with modifiers off
 * unless requested.
 */
#include "ui/text/text_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fake_clipboard.h"

namespace nesk::ui {
namespace {

// States are written as the text with '^' at the anchor and '|' at the caret ('|' alone when
// the selection is empty).
TextEdit from_state(const std::wstring& state) {
  std::wstring text;
  std::size_t anchor = std::wstring::npos;
  std::size_t caret = 0;
  for (const wchar_t c : state) {
    // Marker positions are counted in the marker-free text. For example, "a^bc|d" gives the text
    // "abcd" with anchor 1 and caret 3.
    if (c == L'^') anchor = text.size();
    else if (c == L'|') caret = text.size();
    else text.push_back(c);
  }
  TextEdit edit;
  edit.set_text(text);
  // Without '^' the anchor equals the caret, which gives an empty selection.
  edit.select(anchor == std::wstring::npos ? caret : anchor, caret);
  return edit;
}

std::wstring state_of(const TextEdit& edit) {
  std::wstring out;
  const TextSelection s = edit.selection();
  // The loop runs up to and including size() so that markers at the end are printed. At a shared
  // index, '^' comes before '|', which makes the output round-trip with from_state.
  for (std::size_t i = 0; i <= edit.text().size(); ++i) {
    if (i == s.anchor && !s.empty()) out.push_back(L'^');
    if (i == s.caret) out.push_back(L'|');
    if (i < edit.text().size()) out.push_back(edit.text()[i]);
  }
  return out;
}

KeyDownEvent key(const char* name, bool ctrl = false, bool shift = false, bool alt = false) {
  KeyDownEvent e;
  e.key = name;
  e.modifiers.control = ctrl;
  e.modifiers.shift = shift;
  e.modifiers.alt = alt;
  return e;
}

// The macro concatenates with adjacent wide literals, so cases can splice the pair into their
// text.
#define SMILE L"\U0001F600"

TEST(TextEdit, KeysMoveSelectAndDelete) {
  struct Case {
    const wchar_t* before;
    std::vector<KeyDownEvent> keys;
    const wchar_t* after;
  } cases[] = {
      {L"ab|c", {key("left")}, L"a|bc"},
      {L"a" SMILE L"|b", {key("left")}, L"a|" SMILE L"b"},
      {L"a|" SMILE L"b", {key("right")}, L"a" SMILE L"|b"},
      {L"a" SMILE L"|b", {key("backspace")}, L"a|b"},
      {L"a|" SMILE L"b", {key("delete")}, L"a|b"},
      {L"ab|c", {key("left", false, true), key("left", false, true)}, L"|ab^c"},
      {L"a^bc|d", {key("left")}, L"a|bcd"},
      {L"a^bc|d", {key("right")}, L"abc|d"},
      {L"|abc", {key("left")}, L"|abc"},
      {L"hello world|", {key("left", true)}, L"hello |world"},
      {L"|hello world", {key("right", true)}, L"hello |world"},
      {L"hello |world", {key("right", true, true)}, L"hello ^world|"},
      {L"hello wor|ld", {key("backspace", true)}, L"hello |ld"},
      {L"he|llo world", {key("delete", true)}, L"he|world"},
      {L"a^bc|d", {key("backspace")}, L"a|d"},
      {L"a^bc|d", {key("delete")}, L"a|d"},
      {L"ab|c", {key("home")}, L"|abc"},
      {L"ab|c", {key("end", false, true)}, L"ab^c|"},
      {L"a|bc", {key("a", true)}, L"^abc|"},
      {L"|", {key("backspace"), key("delete"), key("left"), key("right", true)}, L"|"},
  };
  for (const Case& c : cases) {
    TextEdit edit = from_state(c.before);
    FakeClipboard clipboard;
    // Every key here must report handled, even one that changes nothing, such as left at the
    // start.
    for (const KeyDownEvent& e : c.keys) EXPECT_TRUE(edit.key_down(e, clipboard)) << c.before;
    EXPECT_EQ(state_of(edit), c.after) << c.before;
  }
}

// Keys the edit does not use are returned false with the state unchanged, so the view can act on
// them; Alt+Left and Ctrl+B fall here too.
TEST(TextEdit, LeavesKeysItDoesNotOwnToTheView) {
  for (const KeyDownEvent& e : {key("enter"), key("escape"), key("tab"), key("tab", false, true), key("up"),
                                key("down"), key("f5"), key("left", false, false, true), key("b", true)}) {
    TextEdit edit = from_state(L"a^b|c");
    FakeClipboard clipboard;
    EXPECT_FALSE(edit.key_down(e, clipboard)) << e.key;
    EXPECT_EQ(state_of(edit), L"a^b|c") << e.key;
  }
}

// Control characters are ignored. A high surrogate waits for a low one. A low surrogate with
// nothing before it is dropped, and a high one followed by anything else is dropped too, so the
// third row ends "ab".
TEST(TextEdit, TypingReplacesTheSelectionAndJoinsSurrogateHalves) {
  struct Case {
    const wchar_t* before;
    std::vector<std::wstring> typed;
    const wchar_t* after;
  } cases[] = {
      {L"a^bc|d", {L"x"}, L"ax|d"},
      {L"a|", {L"\xD83D", L"\xDE00"}, L"a" SMILE L"|"},
      {L"a|", {L"\xDE00", L"\xD83D", L"b"}, L"ab|"},  // halves out of order are dropped
      {L"a|", {L"\b", L"\r", L"\t", L"\x01", L"\x7F"}, L"a|"},
      {L"|", {L"я", L"ё"}, L"яё|"},
  };
  for (const Case& c : cases) {
    TextEdit edit = from_state(c.before);
    for (const std::wstring& t : c.typed) edit.type(t);
    EXPECT_EQ(state_of(edit), c.after) << c.before;
  }
}

TEST(TextEdit, ClipboardCopiesCutsAndPastesOneLine) {
  FakeClipboard clipboard;
  TextEdit edit = from_state(L"a^bc|d");
  // Copy takes the selection and leaves the text and selection as they were.
  EXPECT_TRUE(edit.key_down(key("c", true), clipboard));
  EXPECT_EQ(clipboard.content, L"bc");
  EXPECT_EQ(state_of(edit), L"a^bc|d");

  clipboard.content = L"x\r\ny\nz\r";
  // Each CRLF, LF or CR becomes one space, so "x\r\ny\nz\r" turns into "x y z " in place of "bc",
  // with the caret after it.
  EXPECT_TRUE(edit.key_down(key("v", true), clipboard));
  EXPECT_EQ(state_of(edit), L"ax y z |d");

  edit.select(0, 2);
  EXPECT_TRUE(edit.key_down(key("x", true), clipboard));
  EXPECT_EQ(clipboard.content, L"ax");
  EXPECT_EQ(state_of(edit), L"| y z d");

  edit.select(0, 2);
  clipboard.fail_writes = true;
  // With writes refused, the cut is still reported handled but deletes nothing.
  EXPECT_TRUE(edit.key_down(key("x", true), clipboard));
  EXPECT_EQ(state_of(edit), L"^ y| z d");  // nothing lost when the clipboard refuses

  clipboard.content.reset();
  // An empty clipboard pastes nothing, yet the key still counts as handled.
  EXPECT_TRUE(edit.key_down(key("v", true), clipboard));
  EXPECT_EQ(state_of(edit), L"^ y| z d");
}

TEST(TextEdit, ValueIsUtf8AndRevisionCountsTextChangesOnly) {
  TextEdit edit;
  // The UTF-8 value is stored as wide text, and the newline becomes a space.
  edit.set_value("C:\\Фото \xF0\x9F\x98\x80\nnext");
  EXPECT_EQ(edit.value(), "C:\\Фото \xF0\x9F\x98\x80 next");
  EXPECT_EQ(edit.caret(), edit.text().size());
  const auto revision = edit.revision();
  FakeClipboard clipboard;
  (void)edit.key_down(key("home"), clipboard);
  edit.select_all();
  // Caret moves and selection changes leave the revision alone; only the typed edit adds 1.
  EXPECT_EQ(edit.revision(), revision);
  edit.type(L"x");
  EXPECT_EQ(edit.revision(), revision + 1);
}

TEST(TextEdit, PointerPlacesTheCaretAndDragSelects) {
  // Ten pixels per code unit; the mapping may land inside a surrogate pair.
  const CaretFromX ten_per_unit = [](float x) { return static_cast<std::size_t>(std::lround(std::max(0.0f, x) / 10)); };
  // The text is h0 e1 l2 l3 o4 space5 w6, the pair at 7..8, then r9 l10 d11, 12 units in all.
  TextEdit edit = from_state(L"hello w" SMILE L"rld|");
  // 21/10 rounds to 2, placing the caret and anchor there.
  edit.press(21, ten_per_unit, false);
  EXPECT_EQ(state_of(edit), L"he|llo w" SMILE L"rld");
  edit.drag(78, ten_per_unit);  // index 8, the middle of the pair
  EXPECT_EQ(state_of(edit), L"he^llo w|" SMILE L"rld");
  edit.release();
  // After release, a drag no longer moves the selection.
  edit.drag(0, ten_per_unit);
  EXPECT_EQ(state_of(edit), L"he^llo w|" SMILE L"rld");
  // Shift keeps the anchor at 2, and 100/10 puts the caret at 10.
  edit.press(100, ten_per_unit, true);
  EXPECT_EQ(state_of(edit), L"he^llo w" SMILE L"r|ld");
  edit.release();
  // A count of 2 selects the word under index 1; a count of 3 selects the whole text.
  edit.press(12, ten_per_unit, false, 2);
  EXPECT_EQ(state_of(edit), L"^hello| w" SMILE L"rld");
  edit.press(12, ten_per_unit, false, 3);
  EXPECT_EQ(state_of(edit), L"^hello w" SMILE L"rld|");
}

}  // namespace
}  // namespace nesk::ui
