#pragma once

#include "studio/design/capsule.h"
#include "studio/panel/panel_act.h"
#include "ui/element/element.h"
#include "ui/view/render_context.h"

namespace nesk::studio::panel {

// One settings section as a page: the header, for Appearance the glass preview (its capsule
// over the material in `backdrop`), and the section's groups in a scrolling column.
ui::Element render_section(ui::RenderContext& cx, const Panel& panel, SettingsSection section, const PanelAct& act,
                           const design::BackdropCell& backdrop);

}  // namespace nesk::studio::panel
