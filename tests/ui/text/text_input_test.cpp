/*
 * Tests TextInput as seen through a WindowCore, with pointer, key and character events reaching
 * the focused field. The fixture's root holds the 110-px field and a second tab stop, and it
 * records every key that bubbles past the field and every value on_change reports. Fake measurer,
 * clipboard and clock make positions and blink timing exact. painted<T> filters the last frame's
 * draw commands by type so that tests can check text, selection and caret fills.
 */
#include "ui/text/text_input_element.h"

#include <gtest/gtest.h>

#include "fake_clipboard.h"
#include "fake_clock.h"
#include "fake_text_measurer.h"
#include "render.h"
#include "ui/text/text_input_colours.h"
#include "ui/view/window_core.h"

namespace nesk::ui {
namespace {

// The fake measurer advances 7 px a character at 14 px. The field is 110 wide at the window's
// top left; its border and padding leave a strip of 88 px from x 11.
constexpr float kStripX = 11;
// Key codes handed to WindowCore::key_down; letter keys are passed as their upper-case character
// codes.
constexpr float kAdvance = 7;
constexpr std::uint32_t kEnter = 0x0D;
constexpr std::uint32_t kTab = 0x09;
constexpr std::uint32_t kLeft = 0x25;
constexpr std::uint32_t kHome = 0x24;

// The caret stop before index, e.g. at_index(2) is 11 + 14 = 25.
float at_index(int index) { return kStripX + kAdvance * static_cast<float>(index); }

class TextInputTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the fakes, registry_ and input_ exist before the
  // window that uses them.
  TextInputTest()
      : input_(View<TextInput>::make(registry_, measurer_, clipboard_, clock_)),
        window_([this](RenderContext& cx) { return root(cx); }, measurer_, testing::window_text(), globals_) {
    window_.resize({400, 300}, 1);
    window_.watch(registry_, input_.id());
    input_->set_placeholder("Screenshot text");
    input_->on_change([this](const std::string& value) { changes_.push_back(value); });
  }

  // Keys reach the root's bubble handler only when the field leaves them, which lets tests see
  // what the field passed on. The "next" div gives Tab somewhere to move focus.
  Element root(RenderContext& cx) {
    return div().id("root").items(Align::Start)
        .on_key_down(Phase::Bubble, [this](const KeyDownEvent& e, EventContext&) { root_keys_.push_back(e.key); })
        .child(text_input(input_, cx, appearance_).id("field").w(110))
        .child(div().id("next").tab_stop().size(20));
  }

  // Renders, then clicks into the field at x.
  void focus_at(float x) {
    // Rendering first gives the pointer a laid-out tree to hit; y 16 falls inside the field. The
    // second render shows the focus.
    window_.render();
    window_.pointer(testing::down(x, 16));
    window_.pointer(testing::up(x, 16));
    window_.render();
  }

  void type(std::wstring_view text) {
    // Each UTF-16 unit arrives as its own character, so a pair comes in as two halves.
    for (wchar_t unit : text) window_.character(unit);
  }

  std::wstring text() const { return input_->edit().text(); }
  TextSelection selection() const { return input_->edit().selection(); }

  template <class Command>
  std::vector<Command> painted() const {
    std::vector<Command> found;
    for (const DrawCommand& c : window_.frame()->painted.list) {
      if (const auto* command = std::get_if<Command>(&c)) found.push_back(*command);
    }
    return found;
  }

  testing::FakeTextMeasurer measurer_;
  Globals globals_;
  FakeClipboard clipboard_;
  FakeClock clock_;
  ViewRegistry registry_;
  View<TextInput> input_;
  WindowCore window_;
  Appearance appearance_ = Appearance::Dark;
  std::vector<std::string> root_keys_;
  std::vector<std::string> changes_;
};

TEST_F(TextInputTest, TypingFillsTheFocusedFieldAndAsksForAFrame) {
  focus_at(50);
  EXPECT_TRUE(window_.interaction().is_focused(input_->focus_handle().key()));
  // The pair counts as two units, so the caret ends at 5.
  type(L"hi \xD83D\xDE00");
  EXPECT_EQ(input_->value(), "hi \xF0\x9F\x98\x80");
  EXPECT_EQ(selection(), (TextSelection{5, 5}));
  EXPECT_EQ(changes_.back(), "hi \xF0\x9F\x98\x80");
  // The typed change asks the window for a frame.
  EXPECT_TRUE(window_.needs_frame());
  type(L"\b\r");  // the keys' own characters change nothing
  EXPECT_EQ(text(), L"hi \xD83D\xDE00");
}

TEST_F(TextInputTest, TypingReplacesTheSelection) {
  input_->set_value("hello world");
  focus_at(50);
  // Ctrl+A selects all 11 units.
  window_.key_down('A', {.control = true}, false);
  EXPECT_EQ(selection(), (TextSelection{0, 11}));
  type(L"x");
  EXPECT_EQ(input_->value(), "x");
}

TEST_F(TextInputTest, EnterEscapeAndTabGoOnToTheView) {
  input_->set_value("abc");
  focus_at(50);
  // Left is used by the field, moving the caret from 3 to 2, so nothing bubbles.
  window_.key_down(kLeft, {}, false);
  EXPECT_TRUE(root_keys_.empty());  // the field used it
  EXPECT_EQ(input_->edit().caret(), 2u);
  window_.key_down(kEnter, {}, false);
  window_.key_down(0x1B, {}, false);
  EXPECT_EQ(root_keys_, (std::vector<std::string>{"enter", "escape"}));
  // Tab moves focus to "next" and leaves the value alone.
  window_.key_down(kTab, {}, false);
  EXPECT_FALSE(window_.interaction().is_focused(input_->focus_handle().key()));
  EXPECT_EQ(input_->value(), "abc");
}

TEST_F(TextInputTest, PasteTurnsLineBreaksIntoSpacesAndKeepsPairs) {
  focus_at(50);
  clipboard_.content = L"C:\\\x0424\r\n\xD83D\xDE00";
  window_.key_down('V', {.control = true}, false);
  // The CRLF becomes one space, and the pair stays whole.
  EXPECT_EQ(text(), L"C:\\\x0424 \xD83D\xDE00");
  window_.key_down('A', {.control = true}, false);
  window_.key_down('X', {.control = true}, false);
  EXPECT_EQ(clipboard_.content, L"C:\\\x0424 \xD83D\xDE00");
  // Cut after select-all empties the field, and on_change reports "".
  EXPECT_TRUE(text().empty());
  EXPECT_EQ(changes_.back(), "");
}

TEST_F(TextInputTest, ClickPlacesTheCaretAndDragSelects) {
  input_->set_value("abcdefgh");
  // 27 is 2 px from stop 2 (25) and 5 px from stop 3 (32), so the caret lands at 2.
  focus_at(at_index(2) + 2);  // nearer the second stop than the third
  EXPECT_EQ(selection(), (TextSelection{2, 2}));

  PointerEvent drag = testing::move(at_index(5) - 2, 16);
  // A move with the left button held is a drag, and x = at_index(5) − 2 rounds to index 5.
  drag.left_held = true;
  window_.pointer(testing::down(at_index(2), 16));
  window_.pointer(drag);
  EXPECT_EQ(selection(), (TextSelection{2, 5}));
  // Past the field, the drag clamps to the end (8).
  drag.position.x = 300;  // past the end, outside the field
  window_.pointer(drag);
  window_.pointer(testing::up(300, 16));
  EXPECT_EQ(selection(), (TextSelection{2, 8}));
  window_.pointer(testing::move(at_index(0), 16));  // released: moves select nothing
  EXPECT_EQ(selection(), (TextSelection{2, 8}));
}

TEST_F(TextInputTest, ScrollKeepsTheCaretInView) {
  focus_at(50);
  type(std::wstring(30, L'w'));
  // 30 characters and the caret take 211 px, of which the strip shows 88.
  EXPECT_FLOAT_EQ(input_->scroll(), 30 * kAdvance + TextInput::kCaretWidth - 88);
  window_.render();
  const auto texts = painted<TextCommand>();
  ASSERT_EQ(texts.size(), 1u);
  // The text is drawn shifted left by the scroll.
  EXPECT_FLOAT_EQ(texts[0].bounds.x, kStripX - input_->scroll());

  window_.key_down(kHome, {}, false);
  EXPECT_FLOAT_EQ(input_->scroll(), 0);
  // A click at the strip's left edge lands on what shows there, not on the text's start.
  window_.key_down(0x23, {}, false);  // end
  window_.pointer(testing::down(at_index(0), 16));
  window_.pointer(testing::up(at_index(0), 16));
  // After End, the scroll is back at 123, so x 11 maps to 123 px into the text. 123/7 ≈ 17.6,
  // which rounds to caret 18.
  EXPECT_EQ(input_->edit().caret(), 18u);
}

TEST_F(TextInputTest, PaintsSelectionCaretAndPlaceholderInTheAppearancesColours) {
  window_.render();
  auto texts = painted<TextCommand>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Screenshot text");
  EXPECT_EQ(texts[0].color, text_input_colours(Appearance::Dark).placeholder);
  // A placeholder-only, unfocused field asks for no frame, now or later.
  EXPECT_FALSE(window_.needs_frame());  // unfocused: no blinking
  EXPECT_FALSE(window_.frame_at());

  // root() reads appearance_ on the next render, so the new colours show from then on.
  appearance_ = Appearance::Light;
  input_->set_value("abcd");
  focus_at(at_index(1));
  PointerEvent drag = testing::move(at_index(3), 16);
  drag.left_held = true;
  window_.pointer(testing::down(at_index(1), 16));
  window_.pointer(drag);
  window_.pointer(testing::up(at_index(3), 16));
  window_.render();
  const TextInputColours light = text_input_colours(Appearance::Light);
  texts = painted<TextCommand>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "abcd");
  EXPECT_EQ(texts[0].color, light.text);
  const auto fills = painted<FillRectCommand>();
  // Two fills: the selection over 1..3 (14 px from at_index(1)) and the caret at 3.
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].color, light.selection);
  EXPECT_FLOAT_EQ(fills[0].bounds.x, at_index(1));
  EXPECT_FLOAT_EQ(fills[0].bounds.width, 2 * kAdvance);
  EXPECT_EQ(fills[1].color, light.caret);
  EXPECT_FLOAT_EQ(fills[1].bounds.x, at_index(3));
  // Focused: the caret blinks, a frame at each change and none between.
  EXPECT_FALSE(window_.needs_frame());
  ASSERT_TRUE(window_.frame_at());
  // The next frame is scheduled for the blink's first change.
  EXPECT_EQ(*window_.frame_at(), clock_.now() + CaretBlink::kDefaultHalfPeriod);

  clock_.advance(CaretBlink::kDefaultHalfPeriod + std::chrono::milliseconds(1));
  window_.render();
  // Past the half period only the selection fill remains.
  EXPECT_EQ(painted<FillRectCommand>().size(), 1u);  // the caret's off phase
}

// Two fields built from the same fakes are still unequal, and so are their focus handles.
TEST(TextInputIdentity, FieldsAreEqualOnlyToThemselves) {
  testing::FakeTextMeasurer measurer;
  FakeClipboard clipboard;
  FakeClock clock;
  TextInput a(measurer, clipboard, clock);
  TextInput b(measurer, clipboard, clock);
  EXPECT_EQ(a, a);
  EXPECT_NE(a, b);
  EXPECT_NE(a.focus_handle(), b.focus_handle());
}

}  // namespace
}  // namespace nesk::ui
