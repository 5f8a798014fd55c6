#pragma once

#include <string>
#include <string_view>

#include "studio/design/palette.h"
#include "ui/element/element.h"
#include "ui/view/render_context.h"

namespace nesk::studio::design {

// The studio's buttons. Each takes the frame's context (for its hover fade), the element id that
// also keys the fade, and the palette of the view that builds it; the caller adds the click
// handler. All are keyboard tab stops whose transparent 1 px border takes the accent colour
// while they show keyboard focus.

// A pill with a text label (31 px high).
ui::Element text_button(ui::RenderContext& cx, const ui::ElementId& id, const std::string& label, bool accent,
                        const Palette& palette);

// A 36 px high button with an icon (17 px, from an inline SVG document), either alone (a 36 px
// circle that shows its label in a tooltip) or followed by its label.
ui::Element icon_button(ui::RenderContext& cx, const ui::ElementId& id, const std::string& label, std::string_view icon_svg,
                        bool labelled, bool accent, const Palette& palette);

// The same around an icon element the caller built; always the plain fill.
ui::Element icon_button(ui::RenderContext& cx, const ui::ElementId& id, const std::string& label, ui::Element icon,
                        bool labelled, const Palette& palette);

// The icon size of a tool button at a window scale: the 36 px button less 9 px a side, the
// inset brought to whole device pixels. A zero or non-finite scale counts as 1.
float tool_icon_size(float scale);

// An annotation tool's button: its icon sized to the pixel grid, the plain fill, marked selected
// for accessibility clients when `selected` (its look does not change).
ui::Element tool_button(ui::RenderContext& cx, const ui::ElementId& id, const std::string& label, std::string_view icon_svg,
                        bool labelled, bool selected, const Palette& palette, float scale);

}  // namespace nesk::studio::design
