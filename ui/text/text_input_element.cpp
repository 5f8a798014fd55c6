/*
 * Builds the text field's element for each frame from a View<TextInput>. It copies the context's
 * focus into the input and, while focused, asks for a frame at the next blink. Listeners capture
 * only a weak view and reach the input through its update call. Key, character and pointer
 * handlers forward to TextInput and notify the view. Layout hands the input the strip inside
 * border and padding, and painting is left to paint_text_input.
 */
#include "ui/text/text_input_element.h"

#include <algorithm>

#include "ui/text/text_input_colours.h"
#include "ui/text/text_input_paint.h"

namespace nesk::ui {
namespace {

constexpr float kPaddingX = 10;
constexpr float kHeight = 32;
constexpr float kBorder = 1;

}  // namespace

Element text_input(const View<TextInput>& input, RenderContext& context, Appearance appearance) {
  const bool focused = context.is_focused(input->focus_handle());
  // Focus is read from the context each frame, so the input restarts its blink on the first frame
  // it is focused.
  input->set_focused(focused);
  // Requesting a frame at the next phase change keeps the caret blinking with no timer of its own.
  if (focused) context.request_frame_at(input->next_blink());
  const TextInputColours colours = text_input_colours(appearance);
  const WeakView<TextInput> weak = input.downgrade();

  return div()
      .role(Role::Edit)
      .tab_stop()
      .track_focus(input->focus_handle())
      .h(kHeight)
      .padding_x(kPaddingX)
      .bg(colours.background)
      .border(kBorder)
      .border_colour(focused ? colours.border_focused : colours.border)
      .rounded(6)
      .overflow_hidden()
      .label(input->placeholder())
      .value(input->value())
      .on_key_down(Phase::Bubble,
                   [weak](const KeyDownEvent& event, EventContext& c) {
                     (void)weak.update([&](TextInput& t, ViewContext& v) {
                       // Unused keys return before stopping propagation, so Enter, Escape and Tab
                       // bubble on to the caller's listeners.
                       if (!t.key_down(event)) return;
                       c.stop_propagation();
                       v.notify();
                     });
                   })
      .on_character([weak](const CharacterEvent& event, EventContext&) {
        (void)weak.update([&](TextInput& t, ViewContext& v) {
          // Every character notifies, including control characters that type drops, because the
          // blink and scroll have been refreshed anyway.
          t.character(event.unit);
          v.notify();
        });
      })
      .on_mouse_down(MouseButton::Left, Phase::Bubble,
                     [weak](const PointerEvent& event, EventContext&) {
                       (void)weak.update([&](TextInput& t, ViewContext& v) {
                         t.press(event.position, event.modifiers.shift, event.click_count);
                         v.notify();
                       });
                     })
      .on_mouse_move(Phase::Bubble, Reach::Anywhere,
                     [weak](const PointerEvent& event, EventContext&) {
                       (void)weak.update([&](TextInput& t, ViewContext& v) {
                         // Only a selection drag that began with a press in this field reacts to
                         // moves.
                         if (!t.dragging()) return;
                         if (!event.left_held) {
                           t.release();  // the release happened outside the window
                           return;
                         }
                         t.drag(event.position);
                         v.notify();
                       });
                     })
      .on_mouse_up(MouseButton::Left, Phase::Bubble, Reach::Anywhere,
                   [weak](const PointerEvent&, EventContext&) {
                     (void)weak.update([](TextInput& t, ViewContext&) { t.release(); });
                   })
      .on_after_layout([weak](const Rect& bounds, const std::vector<Rect>&, FrameContext&) {
        (void)weak.update([&](TextInput& t, ViewContext&) {
          // The inset is 1 border plus 10 padding on each side: a 200-wide element yields a
          // 178-wide strip starting 11 in, and max keeps narrow bounds from giving a negative
          // width.
          const float inset = kBorder + kPaddingX;
          t.laid_out({bounds.x + inset, bounds.y, std::max(0.0f, bounds.width - 2 * inset), bounds.height});
        });
      })
      .on_paint([weak, colours](const Rect& bounds, DisplayList& list, FrameContext&) {
        (void)weak.update([&](TextInput& t, ViewContext&) { paint_text_input(t, bounds, colours, list); });
      });
}

}  // namespace nesk::ui
