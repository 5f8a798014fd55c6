#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "core/settings.h"
#include "studio/capture/capture_types.h"
#include "ui/view/window_core.h"

namespace nesk::studio {

// The capture window's picture: the frozen desktop drawn 1:1 in device pixels, in tiles the
// renderer uploads once; Escape closes the window. The capture editor takes this window over.
ui::WindowCore::RenderRoot capture_root(const DesktopCapture& capture, HWND window);

// The panel until it has its pages: the brand's name and the status line on the palette's
// background.
ui::WindowCore::RenderRoot panel_root(const core::Settings& settings, std::optional<std::string> status);

}  // namespace nesk::studio
