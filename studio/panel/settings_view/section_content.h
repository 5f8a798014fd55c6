#pragma once

#include "studio/design/capsule.h"
#include "studio/panel/panel_act.h"
#include "ui/element/element.h"
#include "ui/view/render_context.h"

// The content of each section, appended to its scrolling column in order.
namespace nesk::studio::panel {

std::vector<ui::Element> capture_section(ui::RenderContext& cx, const Panel& panel, const PanelAct& act);
std::vector<ui::Element> files_section(ui::RenderContext& cx, const Panel& panel, const PanelAct& act);
std::vector<ui::Element> appearance_section(ui::RenderContext& cx, const Panel& panel, const PanelAct& act);
std::vector<ui::Element> application_section(ui::RenderContext& cx, const Panel& panel, const PanelAct& act);

// The fixed preview of the Appearance section: a sample capsule over the material picture.
ui::Element glass_preview(ui::RenderContext& cx, const Panel& panel, const design::BackdropCell& backdrop);

// The Capture section's notice while the configured shortcut is taken: where capture still
// works (the active shortcut, else the tray icon).
std::string conflict_notice(const Panel& panel);

// A 12 px line in the muted colour (notices and explanations).
ui::Element muted_note(const Panel& panel, std::string text);

}  // namespace nesk::studio::panel
