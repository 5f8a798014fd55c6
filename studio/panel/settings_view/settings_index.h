#pragma once

#include "studio/panel/panel_act.h"
#include "ui/element/element.h"
#include "ui/view/render_context.h"

namespace nesk::studio::panel {

// The settings index: a row per section, then the app-updates card, scrolling together.
ui::Element render_settings_index(ui::RenderContext& cx, const Panel& panel, const PanelAct& act);

// The app-updates card: the running version, the update state and its one button.
ui::Element render_update_card(ui::RenderContext& cx, const Panel& panel, const PanelAct& act);

}  // namespace nesk::studio::panel
