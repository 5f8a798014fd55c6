#pragma once

#include <functional>

#include "studio/panel/home/window_home_host.h"
#include "studio/panel/panel.h"
#include "studio/panel/window_panel_host.h"
#include "ui/view/window_core.h"
#include "ui/win32/application.h"
#include "ui/win32/window.h"

namespace nesk::studio::panel {

// The panel window's view: the panel made from the launch step's values with its real host, the
// observers of the Windows accent, the window's activation and appearance, and the render of
// each frame. `close` is the studio's closing protocol for this window, `closing` the same
// protocol with the resident's notification for the home page's actions.
ui::WindowCore::RenderRoot panel_root(ui::win32::Application& app, ui::win32::Window& window, PanelStart start,
                                      std::function<void()> close, WindowClosing closing);

}  // namespace nesk::studio::panel
