/*
 * Wraps TextEdit with what a shown field needs: measuring text to place the caret and to map a
 * pointer x back to an index, scrolling so the caret stays in view, restarting the blink on input
 * and on focus, and reporting text changes. Each input path records the edit's revision before the
 * change and hands it to after_input, so the listener hears only changes to the text.
 */
#include "ui/text/text_input.h"

#include <cmath>
#include <utility>

#include "core/unicode.h"
#include "ui/text/text_boundaries.h"
#include "ui/text/text_scroll.h"

namespace nesk::ui {

TextInput::TextInput(TextMeasurer& measurer, Clipboard& clipboard, const Clock& clock, Font font)
    : measurer_(measurer), clipboard_(clipboard), clock_(clock), font_(std::move(font)) {}

void TextInput::set_value(std::string_view utf8) {
  edit_.set_value(utf8);
  blink_.restart(clock_.now());
  keep_caret_visible();
}

bool TextInput::key_down(const KeyDownEvent& event) {
  const std::uint64_t before = edit_.revision();
  const bool used = edit_.key_down(event, clipboard_);
  if (used) after_input(before);
  return used;
}

void TextInput::character(wchar_t unit) {
  const std::uint64_t before = edit_.revision();
  edit_.type(std::wstring_view(&unit, 1));
  after_input(before);
}

void TextInput::press(Point position, bool extend, int click_count) {
  edit_.press(text_x(position), [this](float x) { return caret_from_x(x); }, extend, click_count);
  // Pointer input never changes the text, so the revision after the press is passed and no change
  // is reported.
  after_input(edit_.revision());
}

void TextInput::drag(Point position) {
  if (!edit_.dragging()) return;
  edit_.drag(text_x(position), [this](float x) { return caret_from_x(x); });
  after_input(edit_.revision());
}

void TextInput::laid_out(const Rect& area) {
  area_ = area;
  keep_caret_visible();
}

float TextInput::caret_x(std::size_t index) const {
  // The empty prefix is never measured.
  if (index == 0) return 0;
  const std::wstring_view before = std::wstring_view(edit_.text()).substr(0, index);
  // The prefix is measured as UTF-8 on one unwrapped line; its width is the caret's offset.
  return measurer_.measure(core::utf8_lossy(before), font_, TextWrap::NoWrap, std::nullopt).width;
}

float TextInput::line_height() const {
  return measurer_.measure("Ag", font_, TextWrap::NoWrap, std::nullopt).height;
}

void TextInput::set_focused(bool focused) {
  if (focused && !focused_) blink_.restart(clock_.now());
  focused_ = focused;
}

// The nearest caret stop to x; stops never split a surrogate pair. Fields hold a line, so
// measuring each prefix is cheap enough.
std::size_t TextInput::caret_from_x(float x) const {
  const std::wstring_view text = edit_.text();
  std::size_t best = 0;
  // Stop 0 starts as the best. Only a strictly nearer stop wins, so with stops at 0 and 8 an x of
  // 4 keeps index 0.
  float best_distance = std::abs(x);
  for (std::size_t i = 0; i < text.size();) {
    i = next_character(text, i);
    const float distance = std::abs(caret_x(i) - x);
    if (distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

void TextInput::after_input(std::uint64_t revision_before) {
  blink_.restart(clock_.now());
  keep_caret_visible();
  if (edit_.revision() != revision_before && on_change_) on_change_(edit_.value());
}

void TextInput::keep_caret_visible() {
  // The caret's unscrolled x, its width, the strip width and the whole text width decide the new
  // scroll.
  scroll_ = ui::keep_caret_visible(scroll_, caret_x(edit_.caret()), kCaretWidth, area_.width, text_width());
}

}  // namespace nesk::ui
