#pragma once

#include <functional>
#include <memory>

#include "studio/panel/home/home_host.h"
#include "studio/panel/home/thumbnails.h"
#include "studio/panel/panel_act.h"
#include "studio/panel/settings_view/folder_picker_page.h"
#include "ui/element/element.h"
#include "ui/image/pixel_image.h"
#include "ui/view/render_context.h"

namespace nesk::studio::panel {

// The pages that pieces of their own draw for the panel's frame; a page without one shows an
// empty holder.
struct PageViews {
  std::function<ui::Element(ui::RenderContext&)> home;
  std::function<ui::Element(ui::RenderContext&)> folder_picker;
};

// What the home page needs beside the panel: the decoded thumbnails, its actions on the system
// and the brand picture of its header.
struct HomeParts {
  std::shared_ptr<Thumbnails> thumbnails;
  std::unique_ptr<HomeHost> host;
  std::shared_ptr<const ui::PixelImage> logo;
};

// The home page of this panel: its buttons change the panel through `act`.
ui::Element panel_home(ui::RenderContext& cx, const Panel& panel, HomeParts& parts, const PanelAct& act);

// The folder picker page of this panel in the settings pages' frame (its header's Back and
// Dismiss act on the panel); `actions` are its own controls.
ui::Element panel_folder_picker(ui::RenderContext& cx, const Panel& panel, const PanelAct& act,
                                const FolderPickerActions& actions);

}  // namespace nesk::studio::panel
