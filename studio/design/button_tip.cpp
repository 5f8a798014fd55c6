/*
 * Builds the tooltip bubble: a rounded, non-wrapping 12 px label on the palette background with a
 * soft shadow, using one fixed text colour for dark themes and another for light ones.
 */
#include "studio/design/button_tip.h"

#include "studio/design/soft_shadow.h"

namespace nesk::studio::design {

ui::Element render_button_tip(const std::string& label, const Palette& palette) {
  return ui::div()
      .id("button-tip")
      .role(ui::Role::Tooltip)
      .label(label)
      .font_family("Manrope")
      .text_size(12)
      .font_weight(500)
      .text_wrap(ui::TextWrap::NoWrap)
      .rounded(9)
      .padding_y(5)
      .padding_x(10)
      .bg(palette.background)
      .text_colour(ui::rgb(palette.dark ? 0xF3F4F6 : 0x1C2026))
      .shadow(soft_shadow())
      .child(label);
}

}  // namespace nesk::studio::design
