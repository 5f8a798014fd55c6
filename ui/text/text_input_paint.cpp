/*
 * Emits the display commands for a single-line field's contents, clipped to its text strip, in
 * drawing order: the selection fill, then the text or placeholder, then the caret, so each draws
 * over the one before.
 */
#include "ui/text/text_input_paint.h"

#include "core/unicode.h"

namespace nesk::ui {

void paint_text_input(const TextInput& input, const Rect& bounds, const TextInputColours& colours, DisplayList& list) {
  const Rect& area = input.area();
  const float line = input.line_height();
  // Centres one line vertically in the bounds; bounds 30 high with a line of 20 give top = y + 5.
  const float top = bounds.y + (bounds.height - line) / 2;
  // The text starts here, moved left by the scroll, and every caret_x offset is added to it.
  const float origin = area.x - input.scroll();
  // The caret may stand just past the strip's right edge when the text fills it.
  list.push_back(PushClipCommand{{area.x, bounds.y, area.width + TextInput::kCaretWidth, bounds.height}, {}});

  const TextSelection selection = input.edit().selection();
  if (!selection.empty() && input.focused()) {
    const float from = input.caret_x(selection.start());
    const float to = input.caret_x(selection.end());
    list.push_back(FillRectCommand{{origin + from, top, to - from, line}, colours.selection});
  }
  const std::wstring& text = input.edit().text();
  if (!text.empty()) {
    list.push_back(TextCommand{{origin, top, input.text_width() + line, line},
                               core::utf8_lossy(text), input.font(), colours.text, TextWrap::NoWrap});
  } else if (!input.placeholder().empty()) {
    // The placeholder ignores the scroll: it is pinned to the strip and cut with an ellipsis at
    // the strip's width.
    list.push_back(TextCommand{{area.x, top, area.width, line}, input.placeholder(), input.font(), colours.placeholder,
                               TextWrap::Ellipsis});
  }
  if (input.caret_visible()) {
    const float x = origin + input.caret_x(selection.caret);
    list.push_back(FillRectCommand{{x, top, TextInput::kCaretWidth, line}, colours.caret});
  }
  list.push_back(PopClipCommand{});
}

}  // namespace nesk::ui
