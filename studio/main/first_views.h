#pragma once

#include <optional>
#include <string>

#include "core/settings.h"
#include "ui/view/window_core.h"

namespace nesk::studio {

// The panel until it has its pages: the brand's name and the status line on the palette's
// background.
ui::WindowCore::RenderRoot panel_root(const core::Settings& settings, std::optional<std::string> status);

}  // namespace nesk::studio
