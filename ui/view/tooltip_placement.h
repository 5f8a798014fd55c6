#pragma once

#include "ui/base/geometry.h"

namespace nesk::ui {

// Where a tooltip of the given size goes: its top centre at the anchor's bottom centre moved by
// `offset`, then shifted back inside the window so that `margin` remains on every side. One
// wider (taller) than the window less its margins starts at the left (top) margin. When there
// is no room below, it goes above the anchor instead if it fits there.
Rect place_tooltip(const Rect& anchor, Size tip, Size window, Point offset = {0, 12}, float margin = 6);

}  // namespace nesk::ui
