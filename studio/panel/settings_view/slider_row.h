#pragma once

#include <cstdint>
#include <string>

#include "studio/panel/panel_act.h"
#include "studio/panel/slider.h"
#include "ui/element/element.h"
#include "ui/paint/display_list.h"
#include "ui/view/render_context.h"

namespace nesk::studio::panel {

// A percentage slider row: the label, then the focusable track (pointer, arrow keys and the
// accessibility set-value request) and the value in percent.
ui::Element slider_row(ui::RenderContext& cx, const Panel& panel, const std::string& label, const std::string& id,
                       SliderKind kind, const PanelAct& act);

// The bar, its filled part up to `value` percent and the knob, within the canvas bounds.
void paint_slider(ui::Hsla border, ui::Hsla accent, std::uint8_t value, const ui::Rect& bounds, ui::DisplayList& list);

}  // namespace nesk::studio::panel
