#include <gtest/gtest.h>

#include "offscreen.h"
#include "ui/text/text_input_element.h"
#include "ui/view/window_core.h"

namespace nesk::ui {
namespace {

using testing::Offscreen;
using testing::Pixel;
using testing::pixel_at;

class NoClipboard final : public Clipboard {
 public:
  std::optional<std::wstring> read_text() override { return std::nullopt; }
  core::Status write_text(std::wstring_view) override { return {}; }
};

// A focused dark field with part of its text selected, through the whole pipeline with
// DirectWrite's measurements. Written to ui_text_input.png for a look.
TEST(TextInputRender, FocusedFieldShowsItsSelectionTextAndCaret) {
  Offscreen& offscreen = Offscreen::shared();
  ASSERT_TRUE(offscreen.ok());
  NoClipboard clipboard;
  SteadyClock clock;
  ViewRegistry registry;
  const View<TextInput> input = View<TextInput>::make(registry, offscreen.text(), clipboard, clock);
  input->set_value("C:\\Users\\Фото \xF0\x9F\x98\x80 screenshots");
  const Appearance appearance = Appearance::Dark;
  Globals globals;
  WindowCore window(
      [&](RenderContext& cx) {
        return div().size_full().padding(16).bg(rgb(0x101114)).child(text_input(input, cx, appearance).id("path").w(300));
      },
      offscreen.text(), {Font{"Manrope", 14, 400}, rgb(0xFFFFFF), TextWrap::Wrap}, globals);
  window.resize({340, 64}, 1.25f);
  window.render();
  window.focus(input->focus_handle().key());
  window.render();
  // Select "Users" by a double click on it.
  const Rect area = input->area();
  const float users = area.x - input->scroll() + input->caret_x(5);
  PointerEvent press;
  press.kind = PointerKind::Down;
  press.position = {users, area.y + area.height / 2};
  press.click_count = 2;
  window.pointer(press);
  press.kind = PointerKind::Up;
  window.pointer(press);
  EXPECT_EQ(input->edit().selection(), (TextSelection{3, 8}));
  const DisplayList& list = window.render();

  const core::Bitmap bitmap = offscreen.render(list, {340, 64}, 1.25f);
  ASSERT_EQ(bitmap.width, 425u);
  testing::save_png(bitmap, "ui_text_input.png");
  // The selection's blue shows between its ends, around the ink.
  const float from = area.x - input->scroll() + input->caret_x(3);
  const float to = area.x - input->scroll() + input->caret_x(8);
  const int y = static_cast<int>((area.y + area.height / 2 - 5) * 1.25f);
  int selected = 0;
  for (int x = static_cast<int>(from * 1.25f) + 1; x < static_cast<int>(to * 1.25f); ++x) {
    const Pixel p = pixel_at(bitmap, x, y);
    if (p.b > p.r + 40) ++selected;  // the blue selection, ink aside
  }
  EXPECT_GT(selected, 5);
}

}  // namespace
}  // namespace nesk::ui
