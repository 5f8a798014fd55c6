#pragma once

#include <string_view>

#include "ui/element/element.h"

namespace nesk::studio::design {

// An icon from an inline SVG document (24 × 24 view box, strokes in the current colour): an
// element `size` logical pixels square that neither grows nor shrinks, its strokes in `colour`.
// Each document is read once per process; one that cannot be read draws nothing (every built-in
// icon is read in a test).
ui::Element svg_icon(std::string_view svg, float size, ui::Hsla colour);

}  // namespace nesk::studio::design
