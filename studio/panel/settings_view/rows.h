#pragma once

#include <string>
#include <vector>

#include "studio/design/palette.h"
#include "studio/panel/panel_act.h"
#include "studio/panel/setting_change.h"
#include "ui/element/element.h"
#include "ui/view/render_context.h"

namespace nesk::studio::panel {

// A settings line: the label, then its control at the far end (wrapping under it when narrow).
ui::Element settings_row(const std::string& label, ui::Element control);

// The rounded card that holds rows; the caller appends them.
ui::Element settings_group(const design::Palette& palette);

// A page column that begins with the header: Back, the title, Dismiss. The caller appends the
// page's content.
ui::Element section_header(ui::RenderContext& cx, const Panel& panel, const std::string& title, const PanelAct& act);

// A row with a switch that sends `change` when clicked.
ui::Element toggle_row(ui::RenderContext& cx, const Panel& panel, const std::string& id, const std::string& label, bool on,
                       SettingChange change, const PanelAct& act);

struct SegmentOption {
  std::string label;
  bool selected = false;
  SettingChange change = 0;
};

// A pill of choices, the selected ones in the accent fill; a click sends the option's change.
ui::Element segmented_row(ui::RenderContext& cx, const Panel& panel, const std::string& id,
                          const std::vector<SegmentOption>& options, const PanelAct& act);

}  // namespace nesk::studio::panel
