#pragma once

#include "studio/panel/panel_act.h"
#include "ui/element/element.h"
#include "ui/view/render_context.h"

namespace nesk::studio::panel {

// The home page: for now its header alone, the brand, "preferences" and "dismiss".
ui::Element render_home(ui::RenderContext& cx, const Panel& panel, const PanelAct& act);

}  // namespace nesk::studio::panel
