#pragma once

#include <vector>

#include "ui/element/element.h"

namespace nesk::studio::design {

// The small shadow that lifts a tip or a near-white swatch off what lies under it: two layers of
// black at 10 %, 1 px down, blurred 3 px, and blurred 2 px pulled in by 1 px.
std::vector<ui::BoxShadow> soft_shadow();

}  // namespace nesk::studio::design
