#pragma once

#include <cstdint>

#include "ui/element/element.h"

namespace nesk::studio::design {

// A round colour chip `size` px across, filled with 0xRRGGBB, named "#RRGGBB" for assistive
// technology, a keyboard tab stop whose border takes `ring` while it shows focus; near-white chips
// get a soft shadow, and the chosen one a check mark dark or white by the colour's luma.
ui::Element color_swatch(const ui::ElementId& id, std::uint32_t rgb, bool selected, float size, ui::Hsla ring);

// A short vertical rule between groups of buttons: 1 × 15 px with 3 px either side.
ui::Element separator(ui::Hsla colour);

}  // namespace nesk::studio::design
