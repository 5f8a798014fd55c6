/*
 * Builds the studio's buttons: text buttons, icon buttons with or without a visible label, and
 * tool buttons whose icon size follows the display scale. Each one starts as a styled div, gets
 * the shared focus frame and its content, and then passes through button_fill for its hover and
 * press colours. Icon-only buttons are fixed at 36 px wide and show their label in a tooltip
 * instead.
 */
#include "studio/design/buttons.h"

#include <cmath>

#include "core/document/numeric.h"
#include "studio/design/button_fill.h"
#include "studio/design/button_tip.h"
#include "studio/design/icons.h"
#include "studio/design/interaction_styles.h"

namespace nesk::studio::design {
namespace {

// What every studio button shares: a keyboard tab stop with a transparent border that shows the
// accent while it has keyboard focus.
ui::Element focusable_frame(ui::Element element, const Palette& palette) {
  // The border is transparent at rest, so gaining focus colours it without changing the layout.
  return focus_border(std::move(element).tab_stop().border(1).border_colour(ui::Hsla{}), palette.accent);
}

}  // namespace

ui::Element text_button(ui::RenderContext& cx, const ui::ElementId& id, const std::string& label, bool accent,
                        const Palette& palette) {
  ui::Element button = ui::div()
                           .id(id)
                           .flex_row()
                           .items_center()
                           .justify_center()
                           .h(31)
                           .padding_x(11)
                           .rounded(15.5f)
                           .cursor(ui::Cursor::Hand)
                           .text_size(12)
                           .font_weight(500)
                           .text_colour(palette.text)
                           .label(label);
  // The label serves both as the accessible label and as the visible child.
  button = focusable_frame(std::move(button), palette).child(label);
  return button_fill(cx, id, palette, accent, std::move(button));
}

namespace {

ui::Element icon_button_around(ui::RenderContext& cx, const ui::ElementId& id, const std::string& label, ui::Element icon,
                               bool labelled, bool accent, const Palette& palette) {
  ui::Element button = ui::div()
                           .id(id)
                           .flex_row()
                           .shrink(0)
                           .items_center()
                           .justify_center()
                           .gap(6)
                           .h(36)
                           .rounded(18)
                           .cursor(ui::Cursor::Hand)
                           .font_family("Manrope")
                           .text_size(13)
                           .font_weight(500)
                           .text_colour(palette.text)
                           .role(ui::Role::Button)
                           .label(label);
  button = focusable_frame(std::move(button), palette).child(std::move(icon));
  button = button_fill(cx, id, palette, accent, std::move(button));
  // A labelled button widens with padding and shows the label after the icon; an unlabelled one
  // stays a 36 by 36 circle.
  if (labelled) return std::move(button).padding_x(12).child(label);
  // The tooltip hangs under the 36 px circle, which is centred on the icon.
  return std::move(button).w(36).tooltip([label, palette] { return render_button_tip(label, palette); });
}

}  // namespace

ui::Element icon_button(ui::RenderContext& cx, const ui::ElementId& id, const std::string& label, std::string_view icon_svg,
                        bool labelled, bool accent, const Palette& palette) {
  return icon_button_around(cx, id, label, svg_icon(icon_svg, 17, palette.text), labelled, accent, palette);
}

ui::Element icon_button(ui::RenderContext& cx, const ui::ElementId& id, const std::string& label, ui::Element icon,
                        bool labelled, const Palette& palette) {
  // An icon passed in as an element always gets the plain fill; the accent is available only
  // through the SVG overload.
  return icon_button_around(cx, id, label, std::move(icon), labelled, false, palette);
}

float tool_icon_size(float scale) {
  // A non-finite, zero or negative scale is treated as 1.
  if (!std::isfinite(scale) || !(scale > 0)) scale = 1;
  // The inset is rounded to whole device pixels and converted back to layout units, so the icon's
  // edge falls on a pixel; e.g. at scale 1.25, 11.25 rounds to 11 and the size is 36 - 22 / 1.25 =
  // 18.4.
  const float inset = core::round_half_away(9 * scale);
  return 36 - 2 * inset / scale;
}

ui::Element tool_button(ui::RenderContext& cx, const ui::ElementId& id, const std::string& label, std::string_view icon_svg,
                        bool labelled, bool selected, const Palette& palette, float scale) {
  ui::Element icon = svg_icon(icon_svg, tool_icon_size(scale), palette.text);
  // Selection is set on the finished button, after its fill has been applied.
  return icon_button(cx, id, label, std::move(icon), labelled, palette).selected(selected);
}

}  // namespace nesk::studio::design
