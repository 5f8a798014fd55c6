#pragma once

#include <functional>

#include "studio/panel/panel.h"

namespace nesk::studio::panel {

// How the panel's elements change it: the change runs on the panel while it exists, and the
// panel is drawn again afterwards.
using PanelAct = std::function<void(std::function<void(Panel&)>)>;

// The same for a change that may turn out to be none: the panel is drawn again only when the
// change says it changed something.
using PanelTry = std::function<void(std::function<bool(Panel&)>)>;

}  // namespace nesk::studio::panel
