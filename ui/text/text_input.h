#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/text/caret_blink.h"
#include "ui/text/clipboard.h"
#include "ui/base/clock.h"
#include "ui/input/events.h"
#include "ui/input/focus_handle.h"
#include "ui/base/geometry.h"
#include "ui/element/style.h"
#include "ui/text/text_edit.h"
#include "ui/text/text_measurer.h"

namespace nesk::ui {

// A single-line text field's state between frames: the text, caret and selection, the
// horizontal scroll and the caret's blink, and what input does to them. Kept in a view entity
// (View<TextInput>) by whoever shows it and drawn by text_input_element.h; two fields are the
// same field only when they are the same object. Positions are window coordinates.
class TextInput {
 public:
  static constexpr float kCaretWidth = 1;

  TextInput(TextMeasurer& measurer, Clipboard& clipboard, const Clock& clock, Font font = {"Manrope", 14, 400});
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;
  bool operator==(const TextInput& other) const { return this == &other; }

  std::string value() const { return edit_.value(); }
  // Replaces the text without telling the change listener: the caller knows.
  void set_value(std::string_view utf8);
  const std::string& placeholder() const { return placeholder_; }
  void set_placeholder(std::string text) { placeholder_ = std::move(text); }
  // Hears every change the user makes to the text, with the whole new value.
  void on_change(std::function<void(const std::string&)> listener) { on_change_ = std::move(listener); }

  const TextEdit& edit() const { return edit_; }
  const FocusHandle& focus_handle() const { return focus_; }
  const Font& font() const { return font_; }

  // A key while focused; true when the field used it. Enter, Escape and Tab are left to others.
  bool key_down(const KeyDownEvent& event);
  void character(wchar_t unit);
  void press(Point position, bool extend, int click_count);
  void drag(Point position);
  void release() { edit_.release(); }
  bool dragging() const { return edit_.dragging(); }

  // Layout put the text's visible strip at `area`; the scroll moves to keep the caret in it.
  void laid_out(const Rect& area);
  const Rect& area() const { return area_; }
  float scroll() const { return scroll_; }

  // Where the caret before `index` stands, from the start of the text, unscrolled.
  float caret_x(std::size_t index) const;
  float text_width() const { return caret_x(edit_.text().size()); }
  float line_height() const;

  // The caret blinks only while the field has the focus, and shows solid again on focusing.
  void set_focused(bool focused);
  bool focused() const { return focused_; }
  bool caret_visible() const { return focused_ && blink_.visible(clock_.now()); }
  Instant next_blink() const { return blink_.next_change(clock_.now()); }

 private:
  std::size_t caret_from_x(float x) const;
  float text_x(Point position) const { return position.x - area_.x + scroll_; }
  // After any input: restarts the blink, scrolls the caret into view and reports a change.
  void after_input(std::uint64_t revision_before);
  void keep_caret_visible();

  TextMeasurer& measurer_;
  Clipboard& clipboard_;
  const Clock& clock_;
  Font font_;
  TextEdit edit_;
  std::string placeholder_;
  std::function<void(const std::string&)> on_change_;
  FocusHandle focus_;
  CaretBlink blink_;
  Rect area_;
  float scroll_ = 0;
  bool focused_ = false;
};

}  // namespace nesk::ui
